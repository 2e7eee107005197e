# 64-bit ARM Linux, with Debian's g++-aarch64-linux-gnu (long double: IEEE quadruple precision).
set(NIBUNHOU_TRIPLE aarch64-linux-gnu)
set(NIBUNHOU_PROCESSOR aarch64)
set(NIBUNHOU_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
