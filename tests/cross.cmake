# The program cross-compiled for Linux on other processors with Debian's cross compilers, and run
# under qemu-user: the outcome table, the closing-prompt and unreadable-number tables, the driven
# run, unwritable output, the property streams and the polynomial's values against the x87 unit,
# with the same expectations as the native build.

# name, Debian triple, qemu-user's name for the processor
set(nibunhou_cross_targets
  "aarch64 aarch64-linux-gnu aarch64"
  "armhf arm-linux-gnueabihf arm"
  "ppc64le powerpc64le-linux-gnu ppc64le"
  "s390x s390x-linux-gnu s390x"
  "riscv64 riscv64-linux-gnu riscv64"
  "i686 i686-linux-gnu i386")

foreach(entry IN LISTS nibunhou_cross_targets)
  separate_arguments(entry)
  list(GET entry 0 name)
  list(GET entry 1 triple)
  list(GET entry 2 processor)
  find_program(NIBUNHOU_CXX_${name} ${triple}-g++)
  find_program(NIBUNHOU_QEMU_${name} qemu-${processor})
  if(NOT NIBUNHOU_CXX_${name} OR NOT NIBUNHOU_QEMU_${name})
    nibunhou_missing_toolchain(${name}.dialogue
      "the ${name} build needs the Debian packages g++-${triple} and qemu-user")
    continue()
  endif()

  set(build ${PROJECT_BINARY_DIR}/cross/${name})
  nibunhou_other_build(${name} ${build} ${PROJECT_SOURCE_DIR}/cmake/${triple}.cmake)

  add_test(NAME ${name}.dialogue COMMAND dialogue_test
    "--gtest_filter=${nibunhou_seam_dialogue}:UnwritableOutput.*")
  add_test(NAME ${name}.property COMMAND property_test)
  add_test(NAME ${name}.polynomial
    COMMAND polynomial_test "--gtest_filter=${nibunhou_seam_values}")
  set_tests_properties(${name}.dialogue ${name}.property ${name}.polynomial PROPERTIES
    ENVIRONMENT "NIBUNHOU_RUNNER=${NIBUNHOU_QEMU_${name}};QEMU_LD_PREFIX=/usr/${triple};NIBUNHOU_PROGRAM=${build}/src/nibunhou;NIBUNHOU_VALUES_PROGRAM=${build}/tests/nibunhou_values")
endforeach()
