# The WebAssembly build and the browser page (web/): the page built as `make web` builds it, into
# web/ here; the programs of its WebAssembly build run under node through the program/runner
# seam: the outcome table, the closing-prompt and unreadable-number tables, the driven run,
# unwritable output, the polynomial's values against the x87 unit's and the software arithmetic
# against the x87 unit's vectors; the property streams,
# whose expectations come from musl's scanf (tests/reads.cpp built for WebAssembly), made as the
# page makes its runs; then the page itself in Debian's chromium, driven by playwright-core.
find_program(NIBUNHOU_EMCMAKE emcmake)
find_program(NIBUNHOU_NODE node)
find_program(NIBUNHOU_NPM npm)
find_program(NIBUNHOU_GNUPLOT gnuplot)
find_program(NIBUNHOU_CHROMIUM chromium)

if(NOT NIBUNHOU_EMCMAKE OR NOT NIBUNHOU_NODE OR NOT NIBUNHOU_NPM OR NOT NIBUNHOU_GNUPLOT)
  nibunhou_missing_toolchain(web.dialogue
    "the WebAssembly build needs the Debian packages emscripten, nodejs, npm and gnuplot-nox")
  return()
endif()

set(web_build ${PROJECT_BINARY_DIR}/web)
set(wasm_build ${web_build}/wasm)
add_custom_target(nibunhou_web ALL
  COMMAND ${PROJECT_SOURCE_DIR}/web/build ${web_build} ${PROJECT_BINARY_DIR}/plot
  DEPENDS nibunhou-plot
  COMMENT "Building the WebAssembly programs and the browser page"
  VERBATIM)
add_dependencies(dialogue_test nibunhou_web)

set(web_env
  "NIBUNHOU_RUNNER=${NIBUNHOU_NODE}"
  "NIBUNHOU_PROGRAM=${wasm_build}/src/nibunhou.js"
  "NIBUNHOU_VALUES_PROGRAM=${wasm_build}/tests/nibunhou_values.js"
  "NIBUNHOU_READS_PROGRAM=${wasm_build}/tests/nibunhou_reads.js")
add_test(NAME web.dialogue
  COMMAND dialogue_test "--gtest_filter=${nibunhou_seam_dialogue}:UnwritableOutput.*")
add_test(NAME web.polynomial COMMAND polynomial_test "--gtest_filter=${nibunhou_seam_values}")
# node reads the certificates that NODE_EXTRA_CA_CERTS names, where it is set, at every start,
# which costs more than a whole run of the program; the programs under node make no connection.
set(web_env_modification "NODE_EXTRA_CA_CERTS=unset:")
set_tests_properties(web.dialogue web.polynomial PROPERTIES ENVIRONMENT "${web_env}"
  ENVIRONMENT_MODIFICATION "${web_env_modification}")
# The software extended format of the WebAssembly build against the x87 unit's vectors (written
# by cross.cmake's kakutyou_vectors), given on standard input: the build has no files.
if(TEST kakutyou_vectors)
  foreach(variant kakutyou kakutyou_portable)
    string(REPLACE kakutyou nibunhou_kakutyou_check program ${variant})
    add_test(NAME web.${variant}
      COMMAND sh -c "exec \"$0\" \"$1\" - <\"$2\"" ${NIBUNHOU_NODE}
        ${wasm_build}/tests/${program}.js ${kakutyou_vectors})
    set_tests_properties(web.${variant} PROPERTIES FIXTURES_REQUIRED kakutyou_vectors
      ENVIRONMENT_MODIFICATION "${web_env_modification}")
  endforeach()
endif()

# The property streams (property_test.cpp) run as the page runs the program, each in a fresh
# instance of the module compiled once, all of a shard in one node process (web/node-runs.js, with
# the page's own web/run.js); the reads program is started once a shard too. One test a shard, so
# that they run side by side.
foreach(shard RANGE 7)
  add_test(NAME web.property.${shard}
    COMMAND property_test "--gtest_filter=Shards/GeneratedInput.*/${shard}")
  set_tests_properties(web.property.${shard} PROPERTIES
    ENVIRONMENT "${web_env};NIBUNHOU_RUNS_PROGRAM=${PROJECT_SOURCE_DIR}/web/node-runs.js"
    ENVIRONMENT_MODIFICATION "${web_env_modification}")
endforeach()

if(NOT NIBUNHOU_CHROMIUM)
  nibunhou_missing_toolchain(web.page "the browser page's test needs the Debian package chromium")
  return()
endif()
add_test(NAME web.page
  COMMAND ${NIBUNHOU_NODE} ${PROJECT_SOURCE_DIR}/web/test.mjs ${web_build}/nibunhou.html)
set_tests_properties(web.page PROPERTIES ENVIRONMENT "NIBUNHOU_CHROMIUM=${NIBUNHOU_CHROMIUM}")

# The search as the page shows it: the page's program, the build that observes its search
# (nibunhou_observed, web/observer.cpp), has the console of the program in the dialogue test, and
# its halvings, made as the page makes its runs, are the x87 unit's bit for bit (halvings_test:
# the outcome table's runs, and the streams of property shard 0); the page's test compares the
# table and the plot with the native build of it and the polynomial's values.
set(web_observed_env
  "NIBUNHOU_RUNNER=${NIBUNHOU_NODE}"
  "NIBUNHOU_PROGRAM=${wasm_build}/tests/nibunhou_observed.js"
  "NIBUNHOU_PLAIN_PROGRAM=${wasm_build}/src/nibunhou.js"
  "NIBUNHOU_RUNS_PROGRAM=${PROJECT_SOURCE_DIR}/web/node-runs.js")
add_test(NAME web.observed.dialogue
  COMMAND dialogue_test "--gtest_filter=${nibunhou_seam_dialogue}:UnwritableOutput.*")
add_test(NAME web.halvings.outcomes
  COMMAND halvings_test "--gtest_filter=Halvings.OfTheOutcomeTableAreTheX87UnitsBitForBit")
add_test(NAME web.halvings.property
  COMMAND halvings_test "--gtest_filter=Shards/PropertyStreams.*/0")
set_tests_properties(web.observed.dialogue web.halvings.outcomes web.halvings.property PROPERTIES
  ENVIRONMENT "${web_observed_env}" ENVIRONMENT_MODIFICATION "${web_env_modification}")
add_dependencies(halvings_test nibunhou_web)
set_property(TEST web.page APPEND PROPERTY ENVIRONMENT
  "NIBUNHOU_OBSERVED_BIN=$<TARGET_FILE:nibunhou_observed>"
  "NIBUNHOU_VALUES_BIN=$<TARGET_FILE:nibunhou_values>")
