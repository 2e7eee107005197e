# Every target of cmake/targets.txt, as the release set ships it: the program of its static
# archive, under qemu-user, or directly where this machine runs the target's programs (x86-64
# itself, and 32-bit x86 on x86-64): the outcome table, the closing-prompt and unreadable-number
# tables, the driven run, unwritable output and the property streams (under qemu-user, the
# program's own objects run in a forked child for each stream), with the same expectations as the
# native build; the polynomial's values against the x87 unit, and the software extended
# format against the x87 unit's vectors, with the programs of the target's release build.

# The x87 unit's vectors of the software extended format, written once a run, and checked by the
# native build first (where the differential test checks the same cases, so that a fault in the
# vectors themselves shows).
# (programs/write_kakutyou_vectors.cpp)
add_test(NAME kakutyou_vectors COMMAND nibunhou_kakutyou_vectors ${kakutyou_vectors})
set_tests_properties(kakutyou_vectors PROPERTIES FIXTURES_SETUP kakutyou_vectors)
add_test(NAME native.kakutyou COMMAND nibunhou_kakutyou_check ${kakutyou_vectors})
add_test(NAME native.kakutyou_portable
  COMMAND nibunhou_kakutyou_check_portable ${kakutyou_vectors})
set_tests_properties(native.kakutyou native.kakutyou_portable PROPERTIES
  FIXTURES_REQUIRED kakutyou_vectors)

# Whether this machine runs the target's programs itself, as x86-64 Linux runs 32-bit x86 ones
# where its kernel has that support: its processor is then the real one, and a run costs far
# less than an emulated one. A static program built with the cross compiler is started once,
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

foreach(name IN LISTS NIBUNHOU_TARGETS)
  set(triple ${NIBUNHOU_TARGET_${name}_TRIPLE})
  set(processor ${NIBUNHOU_TARGET_${name}_QEMU})
  if(processor STREQUAL "-")
    set(native ON)
  else()
    nibunhou_runs_natively(${name} ${NIBUNHOU_TOOL_${triple}-g++} ${processor} native)
  endif()
  if(native)
    set(runner)
    set(runner_env)
  else()
    # qemu-user-static's emulators, linked statically themselves, start faster than qemu-user's.
    set(qemu ${NIBUNHOU_TOOL_qemu-${processor}-static})
    set(runner ${qemu} -L /usr/${triple})
    set(runner_env "NIBUNHOU_RUNNER=${qemu};QEMU_LD_PREFIX=/usr/${triple};")
  endif()
  set(build ${nibunhou_release_dir}/${name})
  set(static_bin ${nibunhou_unpacked}/linux-${name}/nibunhou-${PROJECT_VERSION}-linux-${name}/bin)

  nibunhou_gtest_run(${name}.dialogue dialogue_test
    "${nibunhou_seam_dialogue}:UnwritableOutput.*")
  nibunhou_gtest_run(${name}.polynomial polynomial_test "${nibunhou_seam_values}")
  set(tests ${name}.dialogue ${name}.polynomial)
  # The property streams: under qemu-user, whose start costs more than a run, all of a shard's
  # streams in one emulator (programs/runs.cpp: the program's own objects, run in a child forked
  # for each stream, with the stream as its standard input); where the target's programs run
  # here, each stream in a process of the archive's program itself, which starts in a
  # millisecond.
  set(runs_program ${build}/tests/programs/nibunhou_runs)
  set(property_env "NIBUNHOU_PROGRAM=${static_bin}/nibunhou")
  set(runs_tests)
  set(shards)
  if(native)
    # The runs program as the release set builds it, against the archive's program over a
    # shard's streams, where both run here and cost little.
    nibunhou_gtest_run(${name}.runs property_test "RunsProgram.RunsEveryStreamAsTheProgramDoes")
    set_tests_properties(${name}.runs PROPERTIES
      ENVIRONMENT "NIBUNHOU_RUNS_PROGRAM=${runs_program};${property_env}")
    list(APPEND runs_tests ${name}.runs)
  else()
    set(property_env "NIBUNHOU_RUNS_PROGRAM=${runs_program}")
  endif()
  math(EXPR last "${nibunhou_property_shards} - 1")
  foreach(shard RANGE ${last})
    nibunhou_gtest_run(${name}.property.${shard} property_test
      "Shards/GeneratedInput.*/${shard}")
    list(APPEND shards ${name}.property.${shard})
  endforeach()
  foreach(variant kakutyou kakutyou_portable)
    string(REPLACE kakutyou nibunhou_kakutyou_check program ${variant})
    add_test(NAME ${name}.${variant} COMMAND ${runner} ${build}/tests/programs/${program}
      ${kakutyou_vectors})
    set_tests_properties(${name}.${variant} PROPERTIES FIXTURES_REQUIRED kakutyou_vectors)
  endforeach()
  set_tests_properties(${tests} ${runs_tests} ${shards} PROPERTIES FIXTURES_REQUIRED release)
  set_tests_properties(${tests} PROPERTIES
    ENVIRONMENT "${runner_env}NIBUNHOU_PROGRAM=${static_bin}/nibunhou;NIBUNHOU_VALUES_PROGRAM=${build}/tests/programs/nibunhou_values")
  set_tests_properties(${shards} PROPERTIES ENVIRONMENT "${runner_env}${property_env}")
endforeach()
