# The web build's libraries, in place of the machine's: SDL2, SDL2_image, SDL2_ttf and freetype
# built for emscripten by scripts/setup-web, emscripten's own OpenAL, and the header-only JSON
# library from the machine (it includes only the standard library).
set(ZUNO_WEB_PREFIX ${CMAKE_SOURCE_DIR}/build-web-cache/prefix CACHE PATH
    "Libraries built for the web by scripts/setup-web")
if(NOT EXISTS ${ZUNO_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "No web libraries in ${ZUNO_WEB_PREFIX}; run scripts/setup-web first (make web does).")
endif()

# This toolchain's clang compiles the routines with <experimental/coroutine> and says, once per
# routine, that a later clang will not; that later clang has <coroutine>, which is then used.
add_compile_options(-Wno-deprecated-experimental-coroutine)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${ZUNO_WEB_PREFIX}/include/SDL2 ${ZUNO_WEB_PREFIX}/include)
target_link_libraries(PkgConfig::SDL2 INTERFACE
  ${ZUNO_WEB_PREFIX}/lib/libSDL2_ttf.a ${ZUNO_WEB_PREFIX}/lib/libfreetype.a
  ${ZUNO_WEB_PREFIX}/lib/libSDL2_image.a ${ZUNO_WEB_PREFIX}/lib/libSDL2.a)

add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::OPENAL INTERFACE openal)

# Only the JSON headers are exposed: the machine's whole include folder would shadow the
# web toolchain's own C library headers.
set(json_root ${CMAKE_BINARY_DIR}/include/nlohmann_json)
file(MAKE_DIRECTORY ${json_root})
if(NOT IS_SYMLINK ${json_root}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${json_root}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${json_root})

# CLI11 the same way: only its own headers (libcli11-dev), which include only the standard library.
set(cli11_root ${CMAKE_BINARY_DIR}/include/cli11)
file(MAKE_DIRECTORY ${cli11_root})
if(NOT IS_SYMLINK ${cli11_root}/CLI)
  file(CREATE_LINK /usr/include/CLI ${cli11_root}/CLI SYMBOLIC)
endif()
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE ${cli11_root})

# The fonts packaged with the page hold only what the game draws: Latin with its accents and the
# punctuation, arrows and signs its texts use. Names in other scripts come from the whole font,
# which the page fetches only when a name needs it (the site's fallback.<hash>.ttf).
set(ZUNO_WEB_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Folder of the DejaVu fonts to package")
set(ZUNO_WEB_FONT_RANGES
    "U+0020-007E,U+00A0-024F,U+0259,U+02B0-02FF,U+0300-036F,U+0394,U+03A3,U+03A9,U+03B1-03C9,U+1E00-1EFF,U+2000-206F,U+20A0-20CF,U+2100-215F,U+2190-21FF,U+2212,U+2260-2265,U+25A0-25FF,U+2600-26FF,U+2713-2718,U+FFFD")
set(zuno_web_fonts)
foreach(face DejaVuSans DejaVuSans-Bold)
  set(subset ${CMAKE_BINARY_DIR}/fonts/${face}.ttf)
  add_custom_command(OUTPUT ${subset}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
    COMMAND pyftsubset ${ZUNO_WEB_FONT_DIR}/${face}.ttf --unicodes=${ZUNO_WEB_FONT_RANGES}
            --layout-features=* --no-hinting --desubroutinize --output-file=${subset}
    DEPENDS ${ZUNO_WEB_FONT_DIR}/${face}.ttf
    COMMENT "Keeping the glyphs the game draws of ${face}")
  list(APPEND zuno_web_fonts ${subset})
endforeach()
add_custom_target(zuno_web_fonts DEPENDS ${zuno_web_fonts})

# zuno_web_page(TARGET): links TARGET as the page at the top of the build folder: index.html,
# index.js, index.wasm and index.data, the packaged data (the content folder and the two
# fonts) mounted where the game looks for them; then makes site/ from it (scripts/web-site):
# the files under content-hashed names with their brotli and gzip copies, the icons, the
# manifest and the service worker. site/ is the folder to serve.
# MINIFY_HTML is off: this emscripten would run an HTML minifier that Debian does not ship.
function(zuno_web_page target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  set(content ${CMAKE_BINARY_DIR}/bin/content)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMINIFY_HTML=0
    -sEXPORTED_RUNTIME_METHODS=[UTF8ToString,FS,ENV] -sEXPORTED_FUNCTIONS=[_main,_malloc,_free] -lidbfs.js -lopenal
    --shell-file ${CMAKE_SOURCE_DIR}/src/platform/backends/web/shell.html
    "SHELL:--preload-file ${content}@/content"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/platform/backends/web/shell.html ${zuno_web_fonts})
  add_dependencies(${target} zuno_art zuno_words zuno_web_fonts)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/web-site ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/site
            ${CMAKE_SOURCE_DIR}/src/content/art ${ZUNO_WEB_FONT_DIR}/DejaVuSans.ttf
    COMMENT "Making the site: hashed names, compressed copies, icons, manifest and service worker"
    VERBATIM)
endfunction()
