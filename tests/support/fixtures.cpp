/*
 * Builds test images in memory, keeps fixture files in the running program's folder, and
 * overwrites little-endian fields in encoded bytes.
 */
#include "tests/support/fixtures.h"

#include "platform/executable_folder.h"

#include <cstdio>
#include <gtest/gtest.h>

void writeFixture(const std::string& fileName, const std::vector<uint8_t>& bytes)
{
    // A failure here returns only from this helper; the calling test runs on.
    ASSERT_TRUE(writeFile(executableFolder() + fileName, bytes)) << fileName;
}

void removeFixture(const std::string& fileName)
{
    std::remove((executableFolder() + fileName).c_str());
}

std::vector<Rgb> patternPixels(int width, int height)
{
    std::vector<Rgb> pixels;
    // The casts keep the low byte: red at x = 126 is 883, stored as 115.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back({static_cast<uint8_t>(x * 7 + 1), static_cast<uint8_t>(y * 13 + 2),
                              static_cast<uint8_t>(x * 3 + y * 5 + 3)});
    return pixels;
}

std::vector<Rgb> quadrantImage(int width, int height)
{
    const QuadrantColours& c = quadrantColours;
    std::vector<Rgb> image;
    // Halves round down: width 5 puts columns 0 and 1 left, 2 to 4 right.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.push_back(x == 0 && y == 0 ? c.corner
                            : y < height / 2 ? (x < width / 2 ? c.bottomLeft : c.bottomRight)
                                             : (x < width / 2 ? c.topLeft : c.topRight));
    return image;
}

void patchLe16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value)
{
    // at() throws past the end, so a patch never grows the bytes.
    bytes.at(offset) = static_cast<uint8_t>(value);
    bytes.at(offset + 1) = static_cast<uint8_t>(value >> 8);
}

void patchLe32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    // Low half first: 0x80000000 is stored as 00 00 00 80.
    patchLe16(bytes, offset, static_cast<uint16_t>(value));
    patchLe16(bytes, offset + 2, static_cast<uint16_t>(value >> 16));
}
