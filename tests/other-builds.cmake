# What the Windows and the cross builds of the tests share.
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

# What the other builds are made from: a change to any of these builds them again, and nothing
# else does (a build that is up to date costs nothing, not even a look).
# The two CMakeLists.txt are named, not globbed: a recursive glob for that name would also find
# every one under build/, those of other builds' try-compiles, which come and go while they run.
file(GLOB_RECURSE nibunhou_other_build_inputs CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/cmake/* ${PROJECT_SOURCE_DIR}/src/* ${PROJECT_SOURCE_DIR}/plot/*
  ${PROJECT_SOURCE_DIR}/man/*)
file(GLOB nibunhou_other_build_tests CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.h)
list(APPEND nibunhou_other_build_inputs ${nibunhou_other_build_tests}
  ${PROJECT_SOURCE_DIR}/CMakeLists.txt ${PROJECT_SOURCE_DIR}/tests/CMakeLists.txt)

# nibunhou_other_build(NAME BINARY_DIR TOOLCHAIN_FILE [CMAKE_ARGS...]): this tree built again
# with another toolchain, warning-free, with the programs the tests run, before the dialogue test.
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
    BUILD_ALWAYS OFF)
  ExternalProject_Add_StepDependencies(nibunhou_${name} build ${nibunhou_other_build_inputs})
  add_dependencies(dialogue_test nibunhou_${name})
endfunction()
