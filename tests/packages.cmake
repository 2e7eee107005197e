# The release packages (packaging/build): made and unpacked once, then lintian and their
# contents, each package's program through the outcome table (the arm64 one under qemu-user, the
# .exe under wine), and a real install and removal of the amd64 package where that is allowed.
find_program(NIBUNHOU_LINTIAN lintian)
find_program(NIBUNHOU_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(NIBUNHOU_GROFF groff)
if(NOT NIBUNHOU_CXX_aarch64 OR NOT NIBUNHOU_QEMU_aarch64 OR NOT NIBUNHOU_MINGW_CXX OR
   NOT NIBUNHOU_WINE OR NOT NIBUNHOU_LINTIAN OR NOT NIBUNHOU_DPKG_SHLIBDEPS OR NOT NIBUNHOU_GROFF)
  nibunhou_missing_toolchain(packages.build "the package tests need the Debian packages \
g++-aarch64-linux-gnu, qemu-user, g++-mingw-w64-x86-64-posix, wine64, lintian, dpkg-dev and groff")
  return()
endif()

set(packages_out ${PROJECT_BINARY_DIR}/packages)
add_test(NAME packages.build
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packages-build.sh ${PROJECT_SOURCE_DIR} ${packages_out}
    ${PROJECT_VERSION})
set_tests_properties(packages.build PROPERTIES FIXTURES_SETUP packages)
add_test(NAME packages.contents
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packages-check.sh ${PROJECT_SOURCE_DIR} ${packages_out}
    ${PROJECT_VERSION})

set(unpacked ${packages_out}/unpacked)
add_test(NAME packages.amd64_outcomes COMMAND dialogue_test "--gtest_filter=Outcomes/*")
set_tests_properties(packages.amd64_outcomes PROPERTIES
  ENVIRONMENT "NIBUNHOU_PROGRAM=${unpacked}/amd64/usr/bin/nibunhou")
add_test(NAME packages.arm64_outcomes COMMAND dialogue_test "--gtest_filter=Outcomes/*")
set_tests_properties(packages.arm64_outcomes PROPERTIES
  ENVIRONMENT "NIBUNHOU_RUNNER=${NIBUNHOU_QEMU_aarch64};QEMU_LD_PREFIX=/usr/aarch64-linux-gnu;NIBUNHOU_PROGRAM=${unpacked}/arm64/usr/bin/nibunhou")
add_test(NAME packages.win64_outcomes COMMAND dialogue_test "--gtest_filter=Outcomes/*")
set_tests_properties(packages.win64_outcomes PROPERTIES
  FIXTURES_REQUIRED "packages;wine"
  ENVIRONMENT "${wine_env};NIBUNHOU_RUNNER=${NIBUNHOU_WINE};NIBUNHOU_PROGRAM=${unpacked}/win64/nibunhou-${PROJECT_VERSION}-win64/nibunhou.exe;NIBUNHOU_CRLF=1")
# The zip's plot command with its pgnuplot.cmd, against the recording gnuplot.exe.
add_test(NAME packages.win64_plot
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows-plot.sh ${NIBUNHOU_WINE}
    ${unpacked}/win64/nibunhou-${PROJECT_VERSION}-win64 ${PROJECT_BINARY_DIR}/windows-stand-in)
set_tests_properties(packages.win64_plot PROPERTIES
  FIXTURES_REQUIRED "packages;wine" ENVIRONMENT "${wine_env}")

add_test(NAME packages.dpkg_install
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packages-dpkg.sh ${packages_out}
    $<TARGET_FILE:dialogue_test> ${PROJECT_VERSION})
set_tests_properties(packages.dpkg_install PROPERTIES SKIP_REGULAR_EXPRESSION "^skipped:")
set_tests_properties(packages.contents packages.amd64_outcomes packages.arm64_outcomes
  packages.dpkg_install PROPERTIES FIXTURES_REQUIRED packages)
