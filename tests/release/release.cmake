# The release set as it ships, and the tests of what it holds. The set is built as `make package`
# builds it (the preset packages: packaging/CMakeLists.txt, its trees in build/release-set, the
# set in build/packages), as part of this build; the tests take its artifacts and nothing is
# built again for them. A fixture unpacks every package as its users do, into unpacked/ here;
# then, for each target of cmake/targets.txt, the programs of its static archive and of its .deb
# run through the tests (targets/targets.cmake, packages/packages.cmake), the zip's under wine
# (windows/windows.cmake), the page's WebAssembly programs under node (wasm/wasm.cmake) and the
# page itself in chromium (page/page.cmake).
include(${PROJECT_SOURCE_DIR}/cmake/targets.cmake)
set(nibunhou_release_dir ${PROJECT_SOURCE_DIR}/build/release-set)
set(nibunhou_set_dir ${PROJECT_SOURCE_DIR}/build/packages)
set(nibunhou_unpacked ${PROJECT_BINARY_DIR}/unpacked)

# Everything the set is made with, and what runs its programs here.
set(release_tools emcmake node npm gnuplot x86_64-w64-mingw32-g++-posix dpkg-deb
  dpkg-parsechangelog zip unzip groff)
foreach(name IN LISTS NIBUNHOU_TARGETS)
  list(APPEND release_tools ${NIBUNHOU_TARGET_${name}_TRIPLE}-g++)
  if(NOT NIBUNHOU_TARGET_${name}_QEMU STREQUAL "-")
    list(APPEND release_tools qemu-${NIBUNHOU_TARGET_${name}_QEMU}-static)
  endif()
endforeach()
set(release_missing)
foreach(tool IN LISTS release_tools)
  find_program(NIBUNHOU_TOOL_${tool} ${tool})
  if(NOT NIBUNHOU_TOOL_${tool})
    list(APPEND release_missing ${tool})
  endif()
endforeach()
if(release_missing)
  string(REPLACE ";" " " release_missing "${release_missing}")
  nibunhou_missing_toolchain(release.set "the release set needs ${release_missing} \
(tools/install-deps package)")
  set(NIBUNHOU_RELEASE_SET_BUILT OFF)
  return()
endif()
set(NIBUNHOU_RELEASE_SET_BUILT ON)

ExternalProject_Add(nibunhou_release
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${nibunhou_release_dir}
  CMAKE_ARGS -DNIBUNHOU_RELEASE_SET=ON -DNIBUNHOU_SET_DIR=${nibunhou_set_dir}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)
add_dependencies(dialogue_test nibunhou_release)

add_test(NAME release.unpack
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/unpack-set.sh ${nibunhou_set_dir} ${nibunhou_unpacked}
    ${PROJECT_VERSION})
set_tests_properties(release.unpack PROPERTIES FIXTURES_SETUP release)
