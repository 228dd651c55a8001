// Bitmap fixtures, written beside the test executable where the reader
// looks for them.
#pragma once

#include "tests/support/bmp_fields.h"
#include "tools/assets/bmp_writer.h"

#include <string>
#include <vector>

// Writes bytes as fileName in the executable's folder.
void writeFixture(const std::string& fileName, const std::vector<uint8_t>& bytes);
void removeFixture(const std::string& fileName);

// A width x height image whose every pixel differs from its neighbours, so
// that a misplaced byte shows.
RgbPicture patternPicture(int width, int height);

// The pixel tests' image: 64 x 64 unless asked otherwise, in four quadrants
// of pure colours, with a single magenta texel at the bottom-left corner.
// Where each part of it lands on a face shows at a glance, and pure colours
// come out the same however far past full the light goes.
struct QuadrantColours {
    Rgb bottomLeft, bottomRight, topLeft, topRight, corner;
};
inline const QuadrantColours quadrantColours = {
    {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}};
const int quadrantImageSide = 64;
RgbPicture quadrantImage(int width = quadrantImageSide, int height = quadrantImageSide);

// Overwrites a little-endian field of an encoded file.
void patchLe16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value);
void patchLe32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);
