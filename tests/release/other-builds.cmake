# What the tests of the other builds share: those of the release set (release.cmake) and the
# Windows build with the software arithmetic forced (windows.cmake).
include(ExternalProject)

# The cases every other build runs through the program/runner seam: the dialogue tables and the
# driven run, and the polynomial's values against the x87 unit's.
set(nibunhou_seam_dialogue "Outcomes/*:ClosingPrompt/*:UnreadableNumber/*:Driven.*")
set(nibunhou_seam_values "Polynomial.TheProgramGivesTheX87UnitsBits")

# What GoogleTest writes when a filter selects no test, which would pass with nothing run: a test
# whose output holds it fails.
set(nibunhou_nothing_run "\\[  PASSED  \\] 0 tests")

# nibunhou_gtest_run(NAME EXECUTABLE FILTER): the tests of the GoogleTest EXECUTABLE that FILTER
# selects, as the one test NAME, which fails where the filter selects none.
function(nibunhou_gtest_run name executable filter)
  add_test(NAME ${name} COMMAND ${executable} "--gtest_filter=${filter}")
  set_tests_properties(${name} PROPERTIES FAIL_REGULAR_EXPRESSION "${nibunhou_nothing_run}")
endfunction()

# A test that stands for the tests a missing toolchain keeps from running: skipped, or in CI
# (CI=true), where the toolchain must be there, a configure error.
function(nibunhou_missing_toolchain test_name missing)
  if("$ENV{CI}" STREQUAL "true")
    message(FATAL_ERROR "${missing}")
  endif()
  message(WARNING "${missing}; its tests report themselves as skipped")
  add_test(NAME ${test_name} COMMAND ${CMAKE_COMMAND} -E echo "skipped: ${missing}")
  set_tests_properties(${test_name} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped:")
endfunction()

# nibunhou_other_build(NAME BINARY_DIR TOOLCHAIN_FILE [CMAKE_ARGS...]): a build of this tree
# (cmake/build-tree.cmake) that the tests run, made before the dialogue test.
include(${PROJECT_SOURCE_DIR}/cmake/build-tree.cmake)
function(nibunhou_other_build name binary_dir toolchain)
  nibunhou_build_tree(nibunhou_${name} ${binary_dir} ${toolchain} ${ARGN})
  add_dependencies(dialogue_test nibunhou_${name})
endfunction()
