# Cross-building for 64-bit Windows with Debian's mingw-w64; what is built
# runs here under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Wine finds no mingw runtime DLLs of its own, so the programs carry theirs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# The linker writes the time of the link into a program's header unless told
# not to, and two builds of one source would differ by it.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--no-insert-timestamp")

# ctest starts each test program through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
