# Cross-building for aarch64 Linux on Debian: the cross compilers of
# crossbuild-essential-arm64, the arm64 libraries of Debian's multiarch (packages ending
# in :arm64) and qemu-aarch64 to run what the build and the tests run of the target's
# own programs. JUCE's juceaide is a tool of the build machine and runs natively.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for the target")

# Multiarch libraries sit beside the build machine's own in /usr: look for the target's
# libraries and headers there, for programs on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The target's programs run on multiarch's own loader and libraries (libc6:arm64,
# libstdc++6:arm64), the ones they were linked against. No -L /usr/aarch64-linux-gnu: it
# mixes the cross compiler's C library into those, and JUCE's LV2 description helper then
# spins forever at times.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
