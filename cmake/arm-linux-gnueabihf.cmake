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
#
# Mesa's llvmpipe under qemu-arm filters wrongly, so what runs here draws with
# Mesa's reference rasteriser, softpipe, instead. With GL_LINEAR every sample
# comes back as the same blend of the texels at the texture's centre, and the
# textured-face pixel test and the shipped-image end-to-end test fail;
# GL_NEAREST is right, softpipe is right with both filters, and so is
# llvmpipe with its fixed-point linear path turned off
# (GALLIVM_PERF=no_aos_sampling), which is where the fault lies: in that
# path's generated code or in qemu-arm's running of it. arm64 under
# qemu-aarch64 draws rightly with llvmpipe, and a native armhf build uses
# whatever driver the machine has.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -E GALLIUM_DRIVER=softpipe)
