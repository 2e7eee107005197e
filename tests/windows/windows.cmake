# Windows under wine: the zip's nibunhou.exe (the release set's build, long double being the x87
# format with mingw-w64) and a second build with the software arithmetic forced, through the
# dialogue table and the polynomial's values.
find_program(NIBUNHOU_MINGW_CXX x86_64-w64-mingw32-g++-posix)

# The runner's decision (which start is made again) against a stand-in wine: it needs no wine.
add_test(NAME windows.runner COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine-run-test.sh)

if(NOT NIBUNHOU_MINGW_CXX OR NOT NIBUNHOU_WINE OR NOT NIBUNHOU_WINESERVER)
  nibunhou_missing_toolchain(windows.dialogue
    "the Windows build needs the Debian packages g++-mingw-w64-x86-64-posix and wine64")
  return()
endif()

set(windows_build ${nibunhou_release_dir}/win64)
set(windows_exe ${nibunhou_unpacked}/win64/nibunhou-${PROJECT_VERSION}-win64/nibunhou.exe)
set(windows-soft_build ${PROJECT_BINARY_DIR}/windows-soft)
set(windows-soft_exe ${windows-soft_build}/src/nibunhou.exe)
set(mingw_toolchain ${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake)
nibunhou_other_build(windows-soft ${windows-soft_build} ${mingw_toolchain}
  -DNIBUNHOU_SOFT_EXTENDED=ON)

# A prefix of our own in the build tree; creating it takes a few seconds, once. Its server is
# kept running for the whole table (each start of a server costs seconds) and stopped after it.
# Every start of wine goes through wine.sh, without address space randomization (it says why).
add_test(NAME windows.wine_prefix
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine-prefix.sh ${NIBUNHOU_WINESERVER} ${nibunhou_wine}
    ${PROJECT_BINARY_DIR}/wineprefix.log)
add_test(NAME windows.wine_stop COMMAND ${NIBUNHOU_WINESERVER} -k)
set_tests_properties(windows.wine_prefix PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${wine_env}")
set_tests_properties(windows.wine_stop PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT "${wine_env}")

# Every case of the dialogue table and the pipe-driven run, and the polynomial's values against
# the x87 unit's, for both builds. Not here: the stand-in and traced builds, which exist natively
# only, and /dev/full, which Windows does not have. Their runner is wine-run.sh, which starts once
# more a program that wine ended before it did anything, and says so on descriptor 3, which the
# tests' child_process gives it (NIBUNHOU_RUNNER_SAYS=3) as the test's own standard error.
foreach(variant windows windows-soft)
  set(build ${${variant}_build})
  nibunhou_gtest_run(${variant}.dialogue dialogue_test "${nibunhou_seam_dialogue}")
  nibunhou_gtest_run(${variant}.polynomial polynomial_test "${nibunhou_seam_values}")
  set_tests_properties(${variant}.dialogue ${variant}.polynomial PROPERTIES
    FIXTURES_REQUIRED "wine;release"
    ENVIRONMENT "${wine_env};NIBUNHOU_RUNNER=${CMAKE_CURRENT_LIST_DIR}/wine-run.sh;NIBUNHOU_RUNNER_SAYS=3;NIBUNHOU_PROGRAM=${${variant}_exe};NIBUNHOU_VALUES_PROGRAM=${build}/tests/programs/nibunhou_values.exe;NIBUNHOU_CRLF=1")
endforeach()

# The recording stand-in gnuplot.exe, which packages.win64.plot finds on WINEPATH for the zip's
# nibunhou-plot.exe and its pgnuplot.cmd.
add_custom_command(OUTPUT ${stand_in_dir}/gnuplot.exe
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stand_in_dir}
  COMMAND ${NIBUNHOU_MINGW_CXX} -std=c++17 -Wall -Wextra -Wpedantic -Werror -O2 -static
    ${CMAKE_CURRENT_LIST_DIR}/../programs/record_gnuplot.cpp -o ${stand_in_dir}/gnuplot.exe
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../programs/record_gnuplot.cpp
  COMMENT "Building the recording gnuplot.exe for Windows")
add_custom_target(windows_stand_in ALL DEPENDS ${stand_in_dir}/gnuplot.exe)
