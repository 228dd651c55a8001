// The reader's red-blue swap, built once for every kind of processor of the
// family it is compiled for that needs a build of its own. Each build has a
// name, so that the tests reach every one, not only the one this machine picks.
#pragma once

#include <cstddef>

// Turns rows of pixels from blue, green, red to red, green, blue in place:
// rows rows of width pixels, stride bytes apart. Padding past each row's
// pixels stays as it is.
using SwapRedAndBlue = void (*)(unsigned char* pixels, size_t width, size_t stride, size_t rows);

struct SwapBuild {
    const char* name;
    SwapRedAndBlue swap;
    bool (*runsHere)(); // whether this machine's processor can run it
};

// Every build of the swap in this program, fastest first. The last one runs
// on any processor the program runs on.
extern const SwapBuild swapBuilds[];
extern const size_t swapBuildCount;

// The first of swapBuilds that this machine can run.
SwapRedAndBlue fastestSwapHere();
