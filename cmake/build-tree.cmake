# nibunhou_build_tree(NAME BINARY_DIR TOOLCHAIN [CMAKE_ARGS...]): this project built again as the
# ExternalProject NAME in BINARY_DIR, with the toolchain file TOOLCHAIN (or, where TOOLCHAIN is
# `emscripten`, with Debian's emscripten through emcmake): optimised, warnings as errors, with
# the programs the tests run beside the program, and none of the tests themselves; its compile
# commands written out (compile_commands.json), from which the package tests take the flags
# its programs were compiled with. Its own rules
# know what is out of date in it, so it is asked at every build of the tree that holds it. The
# release set's builds (packaging/CMakeLists.txt) and the tests' other builds are all made here.
include(ExternalProject)
function(nibunhou_build_tree name binary_dir toolchain)
  set(arguments -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DNIBUNHOU_TEST_PROGRAMS=ON
    -DNIBUNHOU_WERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON ${ARGN})
  if(toolchain STREQUAL "emscripten")
    # emcmake gives cmake emscripten's toolchain file, and node to run what it builds. Debian's
    # emscripten finds acorn, which its JavaScript optimizer needs, only on /usr/share/nodejs.
    find_program(NIBUNHOU_EMCMAKE emcmake REQUIRED)
    set(env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
    set(steps
      CONFIGURE_COMMAND ${env} ${NIBUNHOU_EMCMAKE} ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR}
        -B <BINARY_DIR> ${arguments}
      BUILD_COMMAND ${env} $(MAKE))
  else()
    set(steps CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${toolchain} ${arguments})
  endif()
  ExternalProject_Add(${name}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${binary_dir}
    ${steps}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
endfunction()
