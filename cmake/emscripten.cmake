# Builds the program for the browser with Debian's emscripten (package emscripten):
#   cmake -S . -B build-web -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake
# (scripts/build-web does this). The page lands in build-web/page/.

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(LADORIS_PLATFORM web CACHE STRING "The window platform: the browser")

# Debian's emscripten finds its own JavaScript modules (acorn) in Debian's Node.js folder, which a
# Node.js installed from elsewhere does not look in.
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# The help viewer keeps a failure inside it from reaching the program, as on the desktop: C++
# exceptions are caught, not turned into an abort.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sALLOW_MEMORY_GROWTH=1")

# The tests run under Node.js with the build machine's files. A Node.js with fetch() of its own
# would have this emscripten's loader fetch the .wasm as a URL, which a path is not.
find_program(LADORIS_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LADORIS_NODE};--no-experimental-fetch CACHE STRING
    "Runs the tests built for the browser" FORCE)
