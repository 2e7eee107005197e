# IBM Z Linux, with Debian's g++-s390x-linux-gnu (long double: IEEE quadruple precision).
set(NIBUNHOU_TRIPLE s390x-linux-gnu)
set(NIBUNHOU_PROCESSOR s390x)
set(NIBUNHOU_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
