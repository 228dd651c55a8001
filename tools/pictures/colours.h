// The colour of the tools' pictures, one definition for every tool and
// test: 8-bit channels, red first, packed as PNG's rows and BMP's writer
// lay them out.
#pragma once

#include <cstdint>

struct Rgb {
    uint8_t r, g, b;
};
static_assert(sizeof(Rgb) == 3, "rows of Rgb are packed 8-bit RGB");

inline bool operator==(const Rgb& p, const Rgb& q)
{
    return p.r == q.r && p.g == q.g && p.b == q.b;
}
