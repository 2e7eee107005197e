# The release set as it ships, and the tests of what it holds. The set is built as `make package`
# builds it (the preset packages: packaging/CMakeLists.txt, its trees in build/release-set, the
# set in build/packages), as part of this build; the tests take its artifacts and nothing is
# built again for them. A fixture unpacks every package as its users do, into unpacked/ here;
# then, for each target of cmake/targets.txt, the programs of its static archive and of its .deb
# run through the tests (targets/targets.cmake, packages/packages.cmake), the zip's under wine
# (windows/windows.cmake), the page's WebAssembly programs under node (wasm/wasm.cmake) and the
# page itself in chromium (page/page.cmake).
include(${PROJECT_SOURCE_DIR}/cmake/targets.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/release-tools.cmake)

# Everything the set is made with, and what runs its programs here.
nibunhou_missing_release_tools(release_missing PARTS set cross run linux win64 web tests
  TARGETS ${NIBUNHOU_TARGETS})
if(release_missing)
  list(JOIN release_missing ", " release_missing)
  nibunhou_missing_toolchain(release.set "the release set and its tests need ${release_missing} \
(packaging/tools.txt; tools/install-deps test installs them)")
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
