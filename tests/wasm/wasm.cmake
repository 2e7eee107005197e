# The WebAssembly build of the release set (its wasm/ tree, whose program the browser page
# holds) under node, through the program/runner seam: the outcome table, the closing-prompt and
# unreadable-number tables, the driven run, unwritable output, the polynomial's values against
# the x87 unit's and the software arithmetic against the x87 unit's vectors; the property streams,
# whose expectations come from musl's scanf (tests/programs/reads.cpp built for WebAssembly), made
# as the page makes its runs; then the set's page itself in Debian's chromium, driven by
# playwright-core.
set(wasm_build ${nibunhou_release_dir}/wasm)
set(web_env
  "NIBUNHOU_RUNNER=${NIBUNHOU_NODE}"
  "NIBUNHOU_PROGRAM=${web_program}"
  "NIBUNHOU_VALUES_PROGRAM=${wasm_build}/tests/programs/nibunhou_values.js"
  "NIBUNHOU_READS_PROGRAM=${wasm_build}/tests/programs/nibunhou_reads.js")
nibunhou_gtest_run(web.dialogue dialogue_test "${nibunhou_seam_dialogue}:UnwritableOutput.*")
nibunhou_gtest_run(web.polynomial polynomial_test "${nibunhou_seam_values}")
# node reads the certificates that NODE_EXTRA_CA_CERTS names, where it is set, at every start,
# which costs more than a whole run of the program; the programs under node make no connection.
set(web_env_modification "NODE_EXTRA_CA_CERTS=unset:")
set_tests_properties(web.dialogue web.polynomial PROPERTIES ENVIRONMENT "${web_env}"
  ENVIRONMENT_MODIFICATION "${web_env_modification}")
# The software extended format of the WebAssembly build against the x87 unit's vectors (written
# by the test kakutyou_vectors of targets/targets.cmake), given on standard input: the build has
# no files.
if(TEST kakutyou_vectors)
  foreach(variant kakutyou kakutyou_portable)
    string(REPLACE kakutyou nibunhou_kakutyou_check program ${variant})
    add_test(NAME web.${variant}
      COMMAND sh -c "exec \"$0\" \"$1\" - <\"$2\"" ${NIBUNHOU_NODE}
        ${wasm_build}/tests/programs/${program}.js ${kakutyou_vectors})
    set_tests_properties(web.${variant} PROPERTIES FIXTURES_REQUIRED kakutyou_vectors
      ENVIRONMENT_MODIFICATION "${web_env_modification}")
  endforeach()
endif()

# The property streams (property_test.cpp) run as the page runs the program, each in a fresh
# instance of the module compiled once, all of a shard in one node process (tests/wasm/runs.js, with
# the page's own web/port/run.js); the reads program is started once a shard too. One test a shard, so
# that they run side by side.
math(EXPR last "${nibunhou_property_shards} - 1")
foreach(shard RANGE ${last})
  nibunhou_gtest_run(web.property.${shard} property_test "Shards/GeneratedInput.*/${shard}")
  set_tests_properties(web.property.${shard} PROPERTIES
    ENVIRONMENT "${web_env};NIBUNHOU_RUNS_PROGRAM=${CMAKE_CURRENT_LIST_DIR}/runs.js"
    ENVIRONMENT_MODIFICATION "${web_env_modification}")
endforeach()

# The search as the page shows it: the halvings of the page's program, made as the page makes its
# runs, are the x87 unit's bit for bit (halvings_test, against the native build that observes
# its search: the outcome table's runs, and the streams of property shard 0), and its console is
# the plain WebAssembly build's.
set(web_observed_env
  "NIBUNHOU_RUNNER=${NIBUNHOU_NODE}"
  "NIBUNHOU_PROGRAM=${web_program}"
  "NIBUNHOU_PLAIN_PROGRAM=${wasm_build}/src/nibunhou.js"
  "NIBUNHOU_RUNS_PROGRAM=${CMAKE_CURRENT_LIST_DIR}/runs.js")
nibunhou_gtest_run(web.halvings.outcomes halvings_test
  "Halvings.OfTheOutcomeTableAreTheX87UnitsBitForBit")
nibunhou_gtest_run(web.halvings.property halvings_test "Shards/PropertyStreams.*/0")
set_tests_properties(web.halvings.outcomes web.halvings.property PROPERTIES
  ENVIRONMENT "${web_observed_env}" ENVIRONMENT_MODIFICATION "${web_env_modification}")

