// The colours a picture is made of, one definition each for every tool and
// test: 8-bit channels, red first, packed as PNG, BMP's writer and GL's
// reads lay them out.
#pragma once

#include <cstdint>

struct Rgb {
    uint8_t r, g, b;
};
static_assert(sizeof(Rgb) == 3, "rows of Rgb are packed 8-bit RGB");

// With opacity, not premultiplied.
struct Rgba {
    uint8_t r, g, b, a;
};
static_assert(sizeof(Rgba) == 4, "rows of Rgba are packed 8-bit RGBA");

inline bool operator==(const Rgb& p, const Rgb& q)
{
    return p.r == q.r && p.g == q.g && p.b == q.b;
}

inline bool operator==(const Rgba& p, const Rgba& q)
{
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
}
