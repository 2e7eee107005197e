# 64-bit RISC-V Linux, with Debian's g++-riscv64-linux-gnu (long double: IEEE quadruple precision).
set(NIBUNHOU_TRIPLE riscv64-linux-gnu)
set(NIBUNHOU_PROCESSOR riscv64)
set(NIBUNHOU_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
