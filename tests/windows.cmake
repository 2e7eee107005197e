# The Windows build: the whole program cross-compiled with mingw-w64, warning-free, and the
# dialogue table run against the .exe under wine.
find_program(NIBUNHOU_MINGW_CXX x86_64-w64-mingw32-g++-posix)
find_program(NIBUNHOU_WINE NAMES wine64 wine PATHS /usr/lib/wine)
find_program(NIBUNHOU_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine)

if(NOT NIBUNHOU_MINGW_CXX OR NOT NIBUNHOU_WINE OR NOT NIBUNHOU_WINESERVER)
  nibunhou_missing_toolchain(windows.dialogue
    "the Windows build needs the Debian packages g++-mingw-w64-x86-64-posix and wine64")
  return()
endif()

# Two builds: long double (the x87 format with mingw-w64), and the software arithmetic forced.
# The first is configured as packaging/build configures the zip's build, beside the cross builds,
# and the package tests take its programs for the zip (as they take the cross builds' for theirs).
set(windows_build ${PROJECT_BINARY_DIR}/targets/win64)
set(mingw_toolchain ${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake)
nibunhou_other_build(windows ${windows_build} ${mingw_toolchain} -DNIBUNHOU_PACKAGE=zip)
set(windows-soft_build ${PROJECT_BINARY_DIR}/windows-soft)
nibunhou_other_build(windows-soft ${windows-soft_build} ${mingw_toolchain}
  -DNIBUNHOU_SOFT_EXTENDED=ON)

# A prefix of our own in the build tree; creating it takes a few seconds, once. Its server is
# kept running for the whole table (each start of a server costs seconds) and stopped after it.
set(wine_env
  "WINEPREFIX=${PROJECT_BINARY_DIR}/wineprefix"
  "WINEDEBUG=-all"
  "WINEDLLOVERRIDES=mscoree,mshtml=")
add_test(NAME windows.wine_prefix
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine-prefix.sh ${NIBUNHOU_WINESERVER} ${NIBUNHOU_WINE}
    ${PROJECT_BINARY_DIR}/wineprefix.log)
add_test(NAME windows.wine_stop COMMAND ${NIBUNHOU_WINESERVER} -k)
set_tests_properties(windows.wine_prefix PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${wine_env}")
set_tests_properties(windows.wine_stop PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT "${wine_env}")

# Every case of the dialogue table and the pipe-driven run, and the polynomial's values against
# the x87 unit's, for both builds. Not here: the stand-in and traced builds, which exist natively
# only, and /dev/full, which Windows does not have.
foreach(variant windows windows-soft)
  set(build ${${variant}_build})
  add_test(NAME ${variant}.dialogue
    COMMAND dialogue_test "--gtest_filter=${nibunhou_seam_dialogue}")
  add_test(NAME ${variant}.polynomial
    COMMAND polynomial_test "--gtest_filter=${nibunhou_seam_values}")
  set_tests_properties(${variant}.dialogue ${variant}.polynomial PROPERTIES
    FIXTURES_REQUIRED wine
    ENVIRONMENT "${wine_env};NIBUNHOU_RUNNER=${NIBUNHOU_WINE};NIBUNHOU_PROGRAM=${build}/src/nibunhou.exe;NIBUNHOU_VALUES_PROGRAM=${build}/tests/nibunhou_values.exe;NIBUNHOU_CRLF=1")
endforeach()

# The plot command of the Windows build, for real: nibunhou-plot.exe with the pgnuplot.cmd front
# end beside it, as in the zip, against a recording stand-in gnuplot.exe found on WINEPATH.
set(stand_in_dir ${PROJECT_BINARY_DIR}/windows-stand-in)
add_custom_command(OUTPUT ${stand_in_dir}/gnuplot.exe
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stand_in_dir}
  COMMAND ${NIBUNHOU_MINGW_CXX} -std=c++17 -Wall -Wextra -Wpedantic -Werror -O2 -static
    ${CMAKE_CURRENT_SOURCE_DIR}/record_gnuplot.cpp -o ${stand_in_dir}/gnuplot.exe
  DEPENDS record_gnuplot.cpp
  COMMENT "Building the recording gnuplot.exe for Windows")
add_custom_target(windows_stand_in ALL DEPENDS ${stand_in_dir}/gnuplot.exe)
add_test(NAME windows.plot_pipe
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows-plot.sh ${NIBUNHOU_WINE} ${windows_build}/plot
    ${stand_in_dir})
set_tests_properties(windows.plot_pipe PROPERTIES FIXTURES_REQUIRED wine ENVIRONMENT "${wine_env}")
