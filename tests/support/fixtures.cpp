/*
 * Puts encoded bitmaps beside the test executable, paints the test pictures and patches fields in
 * encoded bytes. The painters store rows top first but pick colours by height from the bottom. The
 * patchers change bytes in memory only, so a patch must precede writeFixture to reach the file.
 */
#include "tests/support/fixtures.h"

#include "platform/executable_folder.h"

#include <cstdio>
#include <gtest/gtest.h>

void writeFixture(const std::string& fileName, const std::vector<uint8_t>& bytes)
{
    // A failed assertion returns from this function only; the caller runs on.
    ASSERT_TRUE(writeFile(executableFolder() + fileName, bytes)) << fileName;
}

void removeFixture(const std::string& fileName)
{
    std::remove((executableFolder() + fileName).c_str());
}

// Both count y from the bottom, as the file's rows and GL's t do.
RgbPicture patternPicture(int width, int height)
{
    RgbPicture picture{width, height, {}};
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            const int y = height - 1 - row;
            // One step in x adds 7 to red modulo 256, so the wrap at x = 37 (260 becomes 4) still
            // leaves neighbours different.
            picture.pixels.push_back({static_cast<uint8_t>(x * 7 + 1),
                                      static_cast<uint8_t>(y * 13 + 2),
                                      static_cast<uint8_t>(x * 3 + y * 5 + 3)});
        }
    return picture;
}

RgbPicture quadrantImage(int width, int height)
{
    const QuadrantColours& c = quadrantColours;
    RgbPicture image{width, height, {}};
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            const int y = height - 1 - row;
            // The corner is tested first because it also lies in the bottom-left quadrant.
            image.pixels.push_back(x == 0 && y == 0 ? c.corner
                                   : y < height / 2 ? (x < width / 2 ? c.bottomLeft : c.bottomRight)
                                                    : (x < width / 2 ? c.topLeft : c.topRight));
        }
    return image;
}

void patchLe16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value)
{
    bytes.at(offset) = static_cast<uint8_t>(value);
    bytes.at(offset + 1) = static_cast<uint8_t>(value >> 8);
}

void patchLe32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    // The cast keeps the low half, so 0x80000000 is stored as 00 00 00 80.
    patchLe16(bytes, offset, static_cast<uint16_t>(value));
    patchLe16(bytes, offset + 2, static_cast<uint16_t>(value >> 16));
}
