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

# zuno_web_page(TARGET): links TARGET as the page at the top of the build folder: index.html,
# index.js, index.wasm and index.data, the packaged data (the content folder and the two
# fonts) mounted where the game looks for them. The folder can be served as it is.
set(ZUNO_WEB_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Folder of the DejaVu fonts to package")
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
    "SHELL:--preload-file ${ZUNO_WEB_FONT_DIR}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${ZUNO_WEB_FONT_DIR}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/backends/web/shell.html)
  add_dependencies(${target} zuno_art zuno_words)
endfunction()
