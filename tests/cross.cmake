# The program cross-compiled for Linux on other processors with Debian's cross compilers, and run
# under qemu-user, or directly where this machine runs the target's programs (32-bit x86 on
# x86-64): the outcome table, the closing-prompt and unreadable-number tables, the driven run,
# unwritable output, the property streams and the polynomial's values against the x87 unit, with
# the same expectations as the native build; and the software extended format against the x87
# unit's vectors. The targets are the lines of cmake/targets.txt.
set(nibunhou_targets_file ${PROJECT_SOURCE_DIR}/cmake/targets.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${nibunhou_targets_file})
file(STRINGS ${nibunhou_targets_file} nibunhou_cross_targets REGEX "^[^# \t]")

# The x87 unit's vectors of the software extended format, written once a run, and checked by the
# native build first (where the differential test checks the same cases, so that a fault in the
# vectors themselves shows).
set(kakutyou_vectors ${PROJECT_BINARY_DIR}/kakutyou.vectors)
add_executable(nibunhou_kakutyou_vectors kakutyou_vectors.cpp)
target_link_libraries(nibunhou_kakutyou_vectors PRIVATE nibunhou_kakutyou)
set_target_properties(nibunhou_kakutyou_vectors PROPERTIES CXX_EXTENSIONS OFF)
add_test(NAME kakutyou_vectors COMMAND nibunhou_kakutyou_vectors ${kakutyou_vectors})
set_tests_properties(kakutyou_vectors PROPERTIES FIXTURES_SETUP kakutyou_vectors)
add_test(NAME native.kakutyou COMMAND nibunhou_kakutyou_check ${kakutyou_vectors})
add_test(NAME native.kakutyou_portable
  COMMAND nibunhou_kakutyou_check_portable ${kakutyou_vectors})
set_tests_properties(native.kakutyou native.kakutyou_portable PROPERTIES
  FIXTURES_REQUIRED kakutyou_vectors)

# The property streams run as one test a shard, so that the slow emulated runs spread over the
# machine's cores.
set(nibunhou_property_shards 8)

# Whether this machine runs the target's programs itself, as x86-64 Linux runs 32-bit x86 ones
# where its kernel has that support: its processor is then the real one, and a run costs a
# twentieth of an emulated one. A static program built with the cross compiler is started once,
# at the first configure. A kernel that hands the target's programs to qemu (binfmt_misc) does
# not count: the tests then start qemu themselves.
function(nibunhou_runs_natively name compiler processor result)
  if(NOT DEFINED NIBUNHOU_NATIVE_${name})
    set(native OFF)
    set(probe ${PROJECT_BINARY_DIR}/targets/${name}-probe)
    if(NOT EXISTS /proc/sys/fs/binfmt_misc/qemu-${processor})
      file(WRITE ${probe}.cpp "int main() { return 0; }\n")
      execute_process(COMMAND ${compiler} -static ${probe}.cpp -o ${probe}
        RESULT_VARIABLE built OUTPUT_QUIET ERROR_QUIET)
      if(built EQUAL 0)
        execute_process(COMMAND ${probe} RESULT_VARIABLE ran OUTPUT_QUIET ERROR_QUIET)
        if(ran STREQUAL "0")
          set(native ON)
        endif()
      endif()
    endif()
    set(NIBUNHOU_NATIVE_${name} ${native} CACHE INTERNAL "${name} programs run on this machine")
  endif()
  set(${result} ${NIBUNHOU_NATIVE_${name}} PARENT_SCOPE)
endfunction()

foreach(entry IN LISTS nibunhou_cross_targets)
  string(REGEX MATCHALL "[^ \t]+" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 triple)
  list(GET entry 2 processor)
  find_program(NIBUNHOU_CXX_${name} ${triple}-g++)
  # qemu-user-static's emulators, linked statically themselves, start faster than qemu-user's.
  find_program(NIBUNHOU_QEMU_${name} NAMES qemu-${processor}-static qemu-${processor})
  set(native OFF)
  if(NIBUNHOU_CXX_${name})
    nibunhou_runs_natively(${name} ${NIBUNHOU_CXX_${name}} ${processor} native)
  endif()
  if(NOT NIBUNHOU_CXX_${name} OR (NOT native AND NOT NIBUNHOU_QEMU_${name}))
    nibunhou_missing_toolchain(${name}.dialogue
      "the ${name} build needs the Debian packages g++-${triple} and qemu-user-static")
    continue()
  endif()
  if(native)
    set(runner)
    set(runner_env)
  else()
    set(runner ${NIBUNHOU_QEMU_${name}} -L /usr/${triple})
    set(runner_env "NIBUNHOU_RUNNER=${NIBUNHOU_QEMU_${name}};QEMU_LD_PREFIX=/usr/${triple};")
  endif()

  set(build ${PROJECT_BINARY_DIR}/targets/${name})
  # Configured as the release set's build of the target is (packaging/build), which the package
  # tests then take instead of building it again: the tests run its static program, the one of
  # the static archive (an emulated dynamic loader would cost each of the thousands of runs
  # under qemu-user more than the program itself).
  nibunhou_other_build(${name} ${build} ${PROJECT_SOURCE_DIR}/cmake/${triple}.cmake
    -DNIBUNHOU_PACKAGE=deb)

  add_test(NAME ${name}.dialogue COMMAND dialogue_test
    "--gtest_filter=${nibunhou_seam_dialogue}:UnwritableOutput.*")
  add_test(NAME ${name}.polynomial
    COMMAND polynomial_test "--gtest_filter=${nibunhou_seam_values}")
  set(tests ${name}.dialogue ${name}.polynomial)
  math(EXPR last "${nibunhou_property_shards} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}.property.${shard}
      COMMAND property_test "--gtest_filter=Shards/GeneratedInput.*/${shard}")
    list(APPEND tests ${name}.property.${shard})
  endforeach()
  foreach(variant kakutyou kakutyou_portable)
    string(REPLACE kakutyou nibunhou_kakutyou_check program ${variant})
    add_test(NAME ${name}.${variant} COMMAND ${runner} ${build}/tests/${program}
      ${kakutyou_vectors})
    set_tests_properties(${name}.${variant} PROPERTIES FIXTURES_REQUIRED kakutyou_vectors)
  endforeach()
  # A filter that selects nothing would pass with nothing run.
  set_tests_properties(${tests} PROPERTIES FAIL_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests")
  set_tests_properties(${tests} PROPERTIES
    ENVIRONMENT "${runner_env}NIBUNHOU_PROGRAM=${build}/static/nibunhou;NIBUNHOU_VALUES_PROGRAM=${build}/tests/nibunhou_values")
endforeach()
