// The red-blue swap and its builds. The loop is written once; each build
// compiles it for its own instruction set, and the reader asks at run time
// which one the processor can run.
#include "texture/swap.h"

// Each pixel is read whole and written back whole, indexed from one base
// pointer: the shape GCC vectorises, with one byte shuffle for each register
// of pixels.
__attribute__((always_inline)) static inline void reversePixels(unsigned char* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const unsigned char blue = pixels[3 * i];
        const unsigned char green = pixels[3 * i + 1];
        const unsigned char red = pixels[3 * i + 2];
        pixels[3 * i] = red;
        pixels[3 * i + 1] = green;
        pixels[3 * i + 2] = blue;
    }
}

// At -O2 GCC vectorises only loops whose count needs no leftover iterations,
// so rows go by blocks of a fixed number of pixels, then the rest.
static const size_t pixelsPerBlock = 16;

// Always inlined, so that every build below compiles this loop afresh for
// its own instruction set.
__attribute__((always_inline)) static inline void swapRows(unsigned char* pixels, size_t width,
                                                           size_t stride, size_t rows)
{
    for (size_t row = 0; row < rows; ++row) {
        unsigned char* const rowStart = pixels + row * stride;
        size_t done = 0;
        for (; width - done >= pixelsPerBlock; done += pixelsPerBlock)
            reversePixels(rowStart + 3 * done, pixelsPerBlock);
        reversePixels(rowStart + 3 * done, width - done);
    }
}

static void swapPlain(unsigned char* pixels, size_t width, size_t stride, size_t rows)
{
    swapRows(pixels, width, stride, rows);
}

static bool anyProcessor()
{
    return true;
}

// Baseline x86-64 has no byte shuffle, and without one the loop stays
// scalar. SSSE3 has it, as every x86-64 processor of the last dozen years
// does, so there the swap is also built for SSSE3. Elsewhere (ARM among them)
// the plain build is all there is.
#if defined(__GNUC__) && defined(__x86_64__)
__attribute__((target("ssse3"))) static void swapSsse3(unsigned char* pixels, size_t width,
                                                       size_t stride, size_t rows)
{
    swapRows(pixels, width, stride, rows);
}

static bool hasSsse3()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3");
}

const SwapBuild swapBuilds[] = {
    {"ssse3", swapSsse3, hasSsse3},
    {"plain", swapPlain, anyProcessor},
};
#else
const SwapBuild swapBuilds[] = {
    {"plain", swapPlain, anyProcessor},
};
#endif
const size_t swapBuildCount = sizeof swapBuilds / sizeof swapBuilds[0];

SwapRedAndBlue fastestSwapHere()
{
    for (size_t i = 0; i + 1 < swapBuildCount; ++i)
        if (swapBuilds[i].runsHere())
            return swapBuilds[i].swap;
    return swapBuilds[swapBuildCount - 1].swap;
}
