# Cross-builds the 32-bit Windows program on Debian with the mingw-w64 toolchain
# (g++-mingw-w64-i686-win32; the tests with -posix, see below):
#   cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(triple i686-w64-mingw32)
# The C++ runtime's thread model. The program runs on one thread and is built with win32,
# which asks nothing of Windows that XP lacks; posix links winpthreads, which needs Vista's
# kernel32 (GetTickCount64). GoogleTest needs std::mutex, which GCC 12 has in posix alone, so
# the tests are built in a tree of their own with -DLADORIS_MINGW_THREADS=posix.
if(NOT LADORIS_MINGW_THREADS)
    set(LADORIS_MINGW_THREADS win32)
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LADORIS_MINGW_THREADS)
set(CMAKE_C_COMPILER ${triple}-gcc-${LADORIS_MINGW_THREADS})
set(CMAKE_CXX_COMPILER ${triple}-g++-${LADORIS_MINGW_THREADS})
set(CMAKE_RC_COMPILER ${triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One executable that needs no DLL beside it: the GCC runtime, the C++ library (and with posix
# winpthreads) go in statically.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
if(LADORIS_MINGW_THREADS STREQUAL win32)
    # The header names Windows XP (5.01), the oldest system the program runs on
    # (scripts/check-xp-imports holds it to that).
    string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT
        " -Wl,--major-subsystem-version,5,--minor-subsystem-version,1,--major-os-version,5,--minor-os-version,1")
    set(BUILD_TESTING OFF CACHE BOOL "Build the tests (they need -DLADORIS_MINGW_THREADS=posix)")
endif()
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL_INIT "-s")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")

# Tests of the cross-built programs run under Wine, when it is there.
find_program(LADORIS_WINE wine)
if(LADORIS_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${LADORIS_WINE})
endif()
