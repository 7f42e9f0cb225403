# Cross-building for x86-64 Windows on Debian: the MinGW-w64 compilers of
# g++-mingw-w64-x86-64-posix (posix threads, which std::thread needs) and Wine to run what
# the build and the tests run of the target's own programs. JUCE's juceaide is a tool of
# the build machine: tools/cross-windows.sh gives it Debian's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -mbig-obj: JUCE's larger modules hold more sections than a plain COFF object can.
# -muse-unaligned-vector-move: Windows aligns the stack to 16 bytes only, and GCC still
# spills AVX registers with aligned moves that assume 32 or 64.
set(CMAKE_C_FLAGS_INIT "-Wa,-mbig-obj -Wa,-muse-unaligned-vector-move")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-mbig-obj -Wa,-muse-unaligned-vector-move")

# Static against the MinGW runtime: nothing has to sit beside the programs and the plug-in
# that a user's Windows lacks.
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
endforeach()

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
