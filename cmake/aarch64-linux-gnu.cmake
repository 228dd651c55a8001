# Cross-building for 64-bit ARM Linux with Debian's cross compiler and its
# arm64 libraries (dpkg --add-architecture arm64); what is built runs here
# under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Debian's wrapper reads the arm64 libraries' .pc files, never this machine's.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config)

# The arm64 libraries lie beside this machine's own, in their own multiarch
# folders (/usr/lib/aarch64-linux-gnu), which CMake searches for this
# architecture; no separate root to find them in.

# ctest, the build-time tools and the end-to-end tests start each ARM program
# through the emulator; the arm64 loader and libraries are where it looks.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
