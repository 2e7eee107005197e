# Cross-compiling for Linux on another processor with Debian's cross compilers. A target's own
# toolchain file sets NIBUNHOU_TRIPLE, NIBUNHOU_PROCESSOR and NIBUNHOU_QEMU and includes this.
# The programs run under qemu-user with the target's libraries from /usr/TRIPLE.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${NIBUNHOU_PROCESSOR})
set(CMAKE_C_COMPILER ${NIBUNHOU_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${NIBUNHOU_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${NIBUNHOU_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NIBUNHOU_QEMU} -L /usr/${NIBUNHOU_TRIPLE})
