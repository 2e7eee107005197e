# 64-bit POWER Linux, little-endian, with Debian's g++-powerpc64le-linux-gnu (long double: a pair of doubles).
set(NIBUNHOU_TRIPLE powerpc64le-linux-gnu)
set(NIBUNHOU_PROCESSOR ppc64le)
set(NIBUNHOU_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
