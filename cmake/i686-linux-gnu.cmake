# 32-bit x86 Linux, with Debian's g++-i686-linux-gnu (long double: the x87 format, as on x86-64).
set(NIBUNHOU_TRIPLE i686-linux-gnu)
set(NIBUNHOU_PROCESSOR i686)
set(NIBUNHOU_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
