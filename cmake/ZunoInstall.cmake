# Installing like a Linux program, and the Debian packages built from that install.
#
#   cmake --install build --prefix P      P/bin/zuno, P/bin/zuno-server, the content in P/share/zuno
#                                         (the programs look in ../share/zuno from their own folder),
#                                         the desktop entry, icons, metainfo, man pages and licences
#   make package                          zuno_VERSION_ARCH.deb and zuno-server_VERSION_ARCH.deb
#
# Two install components: "game" (the zuno package) and "server" (the zuno-server package).

set(ZUNO_APP_ID org.zunogame.Zuno)
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(staged ${CMAKE_BINARY_DIR}/packaging)
set(content ${CMAKE_BINARY_DIR}/bin/content)
file(MAKE_DIRECTORY ${staged})

# ---- Fonts ---------------------------------------------------------------------
# The two DejaVu faces ship with the content, so the installed game draws the same text on any
# system; the build folder holds them in the same place.
set(ZUNO_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Folder of the DejaVu fonts that ship with the game")
set(font_outputs)
foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf)
  add_custom_command(OUTPUT ${content}/fonts/${face}
    COMMAND ${CMAKE_COMMAND} -E copy ${ZUNO_FONT_DIR}/${face} ${content}/fonts/${face}
    DEPENDS ${ZUNO_FONT_DIR}/${face} VERBATIM)
  list(APPEND font_outputs ${content}/fonts/${face})
endforeach()
add_custom_target(zuno_fonts ALL DEPENDS ${font_outputs})
add_dependencies(zuno_content zuno_fonts)

# ---- Icons ---------------------------------------------------------------------
# The mascot's face, put together from the game's art by packaging/zuno-icon.svg and drawn at the
# usual hicolor sizes.
find_program(ZUNO_RSVG_CONVERT rsvg-convert REQUIRED)
set(ZUNO_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icon_art mascot_body mascot_eye mascot_pupil mascot_brow mascot_mouth_happy)
set(icon_inputs ${packaging}/zuno-icon.svg)
set(icon_copies COMMAND ${CMAKE_COMMAND} -E copy ${packaging}/zuno-icon.svg ${staged}/icon/zuno-icon.svg)
foreach(art ${icon_art})
  list(APPEND icon_inputs ${CMAKE_SOURCE_DIR}/src/content/art/${art}.svg)
  list(APPEND icon_copies COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/src/content/art/${art}.svg ${staged}/icon/)
endforeach()
set(icon_outputs)
set(icon_commands)
foreach(size ${ZUNO_ICON_SIZES})
  set(png ${staged}/icon/${size}/${ZUNO_APP_ID}.png)
  list(APPEND icon_outputs ${png})
  list(APPEND icon_commands
    COMMAND ${CMAKE_COMMAND} -E make_directory ${staged}/icon/${size}
    COMMAND ${ZUNO_RSVG_CONVERT} --format=png -w ${size} -h ${size} -o ${png} ${staged}/icon/zuno-icon.svg)
endforeach()
add_custom_command(OUTPUT ${icon_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${staged}/icon
  ${icon_copies} ${icon_commands}
  DEPENDS ${icon_inputs}
  COMMENT "Drawing the application icon"
  VERBATIM)
add_custom_target(zuno_icons ALL DEPENDS ${icon_outputs})

# ---- Man pages -----------------------------------------------------------------
# Written by help2man from each program's --help.
find_program(ZUNO_HELP2MAN help2man REQUIRED)
function(zuno_man_page target section description)
  set(page ${staged}/man/${target}.${section})
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${staged}/man
    COMMAND ${ZUNO_HELP2MAN} --no-info --no-discard-stderr --section=${section}
            --version-string=${PROJECT_VERSION} --name=${description} --include=${packaging}/${target}.h2m
            --output=${page} $<TARGET_FILE:${target}>
    COMMAND gzip -9nf ${page}
    DEPENDS ${target} ${packaging}/${target}.h2m
    COMMENT "Writing the man page ${target}(${section})"
    VERBATIM)
  add_custom_target(${target}_man ALL DEPENDS ${page}.gz)
endfunction()
zuno_man_page(zuno 6 "a casual word-block puzzle")
zuno_man_page(zuno-server 8 "the Zuno leaderboard, word definitions and analytics service")

# ---- Metainfo ------------------------------------------------------------------
configure_file(${packaging}/${ZUNO_APP_ID}.metainfo.xml ${staged}/${ZUNO_APP_ID}.metainfo.xml @ONLY)

# ---- Licences ------------------------------------------------------------------
# The licences of the works that ship in the packages, from the Debian packages they come from.
set(ZUNO_LICENSE_SOURCES
    dejavu=/usr/share/doc/fonts-dejavu-core/copyright
    scowl=/usr/share/doc/scowl/copyright
    wordnet=/usr/share/doc/wordnet-base/copyright
    cpp-httplib=/usr/share/doc/libcpp-httplib-dev/copyright
    nlohmann-json=/usr/share/doc/nlohmann-json3-dev/copyright
    cli11=/usr/share/doc/libcli11-dev/copyright
    CACHE STRING "name=FILE pairs: the licences installed in share/doc/zuno/licenses")
# Also in a build folder whose cache holds the list from before CLI11 was compiled in.
if(NOT ZUNO_LICENSE_SOURCES MATCHES "cli11=")
  list(APPEND ZUNO_LICENSE_SOURCES cli11=/usr/share/doc/libcli11-dev/copyright)
endif()
set(license_files)
foreach(pair ${ZUNO_LICENSE_SOURCES})
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 file)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "No licence file ${file} for ${name}; run scripts/setup.")
  endif()
  configure_file(${file} ${staged}/licenses/${name}.txt COPYONLY)
  list(APPEND license_files ${staged}/licenses/${name}.txt)
endforeach()

# ---- Install rules -------------------------------------------------------------
# The programs find their content as ../share/zuno from bin, so these two folders are fixed.
install(TARGETS zuno RUNTIME DESTINATION bin COMPONENT game)
install(TARGETS zuno-server RUNTIME DESTINATION bin COMPONENT server)
install(DIRECTORY ${content}/ DESTINATION share/zuno COMPONENT game)
install(FILES ${packaging}/${ZUNO_APP_ID}.desktop DESTINATION share/applications COMPONENT game)
install(FILES ${staged}/${ZUNO_APP_ID}.metainfo.xml DESTINATION share/metainfo COMPONENT game)
foreach(size ${ZUNO_ICON_SIZES})
  install(FILES ${staged}/icon/${size}/${ZUNO_APP_ID}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          COMPONENT game)
endforeach()
install(FILES ${staged}/man/zuno.6.gz DESTINATION share/man/man6 COMPONENT game)
install(FILES ${staged}/man/zuno-server.8.gz DESTINATION share/man/man8 COMPONENT server)
# flags.png's own licence already sits beside it in share/zuno/flags.
configure_file(${packaging}/copyright ${staged}/copyright COPYONLY)
install(FILES ${staged}/copyright DESTINATION share/doc/zuno COMPONENT game)
install(FILES ${license_files} DESTINATION share/doc/zuno/licenses COMPONENT game)
# The server ships no content: only the definitions' source and the libraries compiled in.
install(FILES ${staged}/copyright DESTINATION share/doc/zuno-server COMPONENT server)
install(FILES ${staged}/licenses/wordnet.txt ${staged}/licenses/cpp-httplib.txt ${staged}/licenses/nlohmann-json.txt
              ${staged}/licenses/cli11.txt
        DESTINATION share/doc/zuno-server/licenses COMPONENT server)
add_custom_command(OUTPUT ${staged}/licenses/flag-icons.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${content}/flags/LICENSE-flag-icons.txt ${staged}/licenses/flag-icons.txt
  DEPENDS zuno_flags VERBATIM)
add_custom_target(zuno_flag_license ALL DEPENDS ${staged}/licenses/flag-icons.txt)
install(FILES ${staged}/licenses/flag-icons.txt DESTINATION share/doc/zuno/licenses COMPONENT game)

# The service's settings and systemd unit. GNU's rule for the prefix /usr puts them in /etc and
# /lib/systemd/system (Debian 12's unit folder); any other prefix keeps them below it. Decided at
# install time, since `cmake --install --prefix` picks the prefix then.
install(CODE "set(zuno_packaging \"${packaging}\")\nset(zuno_staged \"${staged}\")" COMPONENT server)
install(CODE [[
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(zuno_confdir /etc/zuno)
    set(zuno_unitdir /lib/systemd/system)
  else()
    set(zuno_confdir ${CMAKE_INSTALL_PREFIX}/etc/zuno)
    set(zuno_unitdir ${CMAKE_INSTALL_PREFIX}/lib/systemd/system)
  endif()
  set(ZUNO_BINDIR ${CMAKE_INSTALL_PREFIX}/bin)
  set(ZUNO_CONFDIR ${zuno_confdir})
  set(unit_staged ${zuno_staged}/unit/zuno-server.service)
  configure_file(${zuno_packaging}/zuno-server.service.in ${unit_staged} @ONLY)
  file(INSTALL DESTINATION ${zuno_unitdir} TYPE FILE FILES ${unit_staged})
  file(INSTALL DESTINATION ${zuno_confdir} TYPE FILE FILES ${zuno_packaging}/zuno-server.conf)
]] COMPONENT server)

# ---- Debian packages -----------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zuno)
set(CPACK_PACKAGE_VENDOR "The Zuno developers")
set(CPACK_PACKAGE_CONTACT "The Zuno developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Absolute destinations (/etc, /lib/systemd) are staged below DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Zuno developers")

set(CPACK_DEBIAN_GAME_PACKAGE_NAME zuno)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_DESCRIPTION "casual word-block puzzle
Drop blocks of letter tiles on the board; the longest word in each row and column
through the new tiles explodes and scores. With a mascot who teaches the game, sound,
and an online leaderboard (the game's own, built in, by default).")
# The built-in leaderboard reads word definitions from WordNet and countries from GeoIP.
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "wordnet-base, geoip-database")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME zuno-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_DESCRIPTION "leaderboard, word definitions and analytics service for Zuno
The service the game talks to: the leaderboard on SQLite or PostgreSQL, word definitions
from WordNet, and usage events. Runs under systemd as a dynamic user with its board in
/var/lib/zuno-server; its settings are in /etc/zuno/zuno-server.conf.")
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "wordnet-base")
set(CPACK_DEBIAN_SERVER_PACKAGE_RECOMMENDS "geoip-database")
configure_file(${packaging}/debian/zuno-server.postinst ${staged}/debian/postinst COPYONLY)
configure_file(${packaging}/debian/zuno-server.prerm ${staged}/debian/prerm COPYONLY)
configure_file(${packaging}/debian/zuno-server.postrm ${staged}/debian/postrm COPYONLY)
configure_file(${packaging}/debian/zuno-server.conffiles ${staged}/debian/conffiles COPYONLY)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${staged}/debian/conffiles ${staged}/debian/postinst ${staged}/debian/prerm ${staged}/debian/postrm)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# ---- Tests ---------------------------------------------------------------------
add_test(NAME install_prefix COMMAND sh ${packaging}/test-install ${CMAKE_BINARY_DIR})
set_tests_properties(install_prefix PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy" TIMEOUT 300)
# The metainfo as AppStream's own validator reads it, and the desktop entry as the desktop's.
find_program(ZUNO_APPSTREAMCLI appstreamcli REQUIRED)
find_program(ZUNO_DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
add_test(NAME install_metainfo COMMAND ${ZUNO_APPSTREAMCLI} validate --no-net ${staged}/${ZUNO_APP_ID}.metainfo.xml)
add_test(NAME install_desktop_entry COMMAND ${ZUNO_DESKTOP_FILE_VALIDATE} ${packaging}/${ZUNO_APP_ID}.desktop)
