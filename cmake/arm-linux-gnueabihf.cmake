# 32-bit ARM Linux, hard float, with Debian's g++-arm-linux-gnueabihf (long double: a double).
set(NIBUNHOU_TRIPLE arm-linux-gnueabihf)
set(NIBUNHOU_PROCESSOR armv7l)
set(NIBUNHOU_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
