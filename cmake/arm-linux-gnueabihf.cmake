# Cross-building for 32-bit ARM Linux (hard float) with Debian's cross
# compiler and its armhf libraries (dpkg --add-architecture armhf); what is
# built runs here under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
# Debian's wrapper reads the armhf libraries' .pc files, never this machine's.
set(PKG_CONFIG_EXECUTABLE arm-linux-gnueabihf-pkg-config)

# The armhf libraries lie beside this machine's own, in their own multiarch
# folders (/usr/lib/arm-linux-gnueabihf), which CMake searches for this
# architecture; no separate root to find them in.

# ctest, the build-time tools and the end-to-end tests start each ARM program
# through the emulator; the armhf loader and libraries are where it looks.
# What runs under qemu-arm draws with Mesa's softpipe: llvmpipe's linear
# filtering is wrong there (docs/platforms.md#linear-filtering-under-qemu-arm
# has the evidence).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -E GALLIUM_DRIVER=softpipe)
