// The tools' pictures, one definition for every tool and test: 8-bit
// channels, red first, rows top first and unpadded, as PNG stores them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgb {
    uint8_t r, g, b;
};
static_assert(sizeof(Rgb) == 3, "rows of Rgb are packed 8-bit RGB");

inline bool operator==(const Rgb& p, const Rgb& q)
{
    return p.r == q.r && p.g == q.g && p.b == q.b;
}

// A screenshot, a frame, a figure, a bitmap's image.
struct RgbPicture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;

    const Rgb& at(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
};

inline bool operator==(const RgbPicture& a, const RgbPicture& b)
{
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}
inline bool operator!=(const RgbPicture& a, const RgbPicture& b)
{
    return !(a == b);
}

// A width x height picture of one colour.
inline RgbPicture filledPicture(int width, int height, Rgb colour)
{
    return {width, height, std::vector<Rgb>(static_cast<std::size_t>(width) * height, colour)};
}

// An icon: a fourth byte a pixel, its opacity, not premultiplied.
struct RgbaPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
