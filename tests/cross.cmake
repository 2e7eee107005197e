# The program cross-compiled for Linux on other processors with Debian's cross compilers, and run
# under qemu-user: the outcome table, the closing-prompt and unreadable-number tables, the driven
# run, unwritable output, the property streams and the polynomial's values against the x87 unit,
# with the same expectations as the native build.
include(ExternalProject)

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
    set(missing "the ${name} build needs the Debian packages g++-${triple} and qemu-user")
    if("$ENV{CI}" STREQUAL "true")
      message(FATAL_ERROR "${missing}")
    endif()
    message(WARNING "${missing}; its tests report themselves as skipped")
    add_test(NAME ${name}.dialogue COMMAND ${CMAKE_COMMAND} -E echo "skipped: ${missing}")
    set_tests_properties(${name}.dialogue PROPERTIES SKIP_REGULAR_EXPRESSION "skipped:")
    continue()
  endif()

  set(build ${PROJECT_BINARY_DIR}/cross/${name})
  ExternalProject_Add(nibunhou_${name}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${build}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/${triple}.cmake
      -DCMAKE_BUILD_TYPE=Release
      -DBUILD_TESTING=OFF
      -DNIBUNHOU_TEST_PROGRAMS=ON
      -DNIBUNHOU_WERROR=ON
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
  add_dependencies(dialogue_test nibunhou_${name})

  add_test(NAME ${name}.dialogue COMMAND dialogue_test
    "--gtest_filter=Outcomes/*:ClosingPrompt/*:UnreadableNumber/*:Driven.*:UnwritableOutput.*")
  add_test(NAME ${name}.property COMMAND property_test)
  add_test(NAME ${name}.polynomial
    COMMAND polynomial_test "--gtest_filter=Polynomial.TheProgramGivesTheX87UnitsBits")
  set_tests_properties(${name}.dialogue ${name}.property ${name}.polynomial PROPERTIES
    ENVIRONMENT "NIBUNHOU_RUNNER=${NIBUNHOU_QEMU_${name}};QEMU_LD_PREFIX=/usr/${triple};NIBUNHOU_PROGRAM=${build}/src/nibunhou;NIBUNHOU_VALUES_PROGRAM=${build}/tests/nibunhou_values")
endforeach()
