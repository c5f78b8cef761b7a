# Per-target include folders: each target sees only the source folders of what it links.
#
# Every library exposes its own folder through a folder of links in the build tree
# (build/include/<target>/<path below src> -> src/<path below src>), and that is the only include
# path it hands on. A folder that includes a header of a folder it does not link, such as a game
# folder including one above it, fails to compile instead of silently growing a cycle.
function(zuno_expose name dir)
  file(RELATIVE_PATH below ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/${dir})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(parent ${root}/${below} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${root}/${below})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${root}/${below} SYMBOLIC)
  endif()
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${name} INTERFACE ${root})
  else()
    target_include_directories(${name} PUBLIC ${root})
  endif()
endfunction()

# zuno_library(NAME DIR DEPS...): one library target per source folder.
# Sources are globbed so that a new class pair in a folder needs no edit here; a folder of
# headers only becomes an interface library.
function(zuno_library name dir)
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${dir})
    message(FATAL_ERROR "zuno_library(${name}): no folder ${dir}")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
  zuno_expose(${name} ${dir})
endfunction()

# zuno_test(NAME DIR DEPS...): one GoogleTest executable per test folder.
function(zuno_test name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "zuno_test(${name}): no tests in ${dir}")
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()
