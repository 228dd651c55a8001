// A headless context for the pixel tests: Mesa's surfaceless EGL platform
// with a pbuffer, so no X server is needed. OpenGL ES 1.1 wherever Mesa
// makes it (tools/frames/headless_context.h); the tests see only its API.
#pragma once

#include <cstdint>
#include <vector>

// Makes a context with a width x height RGBA pbuffer that has a depth
// buffer, and makes it current. Fails the calling test if it cannot.
void createGlesContext(int width, int height);
void destroyGlesContext();

// What GL reads back: four bytes, red first, its opacity last.
struct Pixel {
    uint8_t r, g, b, a;
};

inline bool operator==(const Pixel& p, const Pixel& q)
{
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
}

// The whole surface, bottom row first, as glReadPixels returns it.
std::vector<Pixel> readSurface(int width, int height);
