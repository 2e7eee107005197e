# What the tests of the other builds share: those of the release set (release.cmake) and the
# Windows build with the software arithmetic forced (windows.cmake).
include(ExternalProject)

# The cases every other build runs through the program/runner seam: the dialogue tables and the
# driven run, and the polynomial's values against the x87 unit's.
set(nibunhou_seam_dialogue "Outcomes/*:ClosingPrompt/*:UnreadableNumber/*:Driven.*")
set(nibunhou_seam_values "Polynomial.TheProgramGivesTheX87UnitsBits")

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

# nibunhou_other_build(NAME BINARY_DIR TOOLCHAIN_FILE [CMAKE_ARGS...]): this tree built again
# with another toolchain, warning-free, with the programs the tests run, before the dialogue
# test. Its own rules know what is out of date in it, so it is asked at every build.
function(nibunhou_other_build name binary_dir toolchain)
  ExternalProject_Add(nibunhou_${name}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${binary_dir}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${toolchain}
      -DCMAKE_BUILD_TYPE=Release
      -DBUILD_TESTING=OFF
      -DNIBUNHOU_TEST_PROGRAMS=ON
      -DNIBUNHOU_WERROR=ON
      ${ARGN}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
  add_dependencies(dialogue_test nibunhou_${name})
endfunction()
