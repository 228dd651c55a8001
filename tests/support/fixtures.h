// Bitmap fixtures, written beside the test executable where the reader
// looks for them.
#pragma once

#include "tools/bmp_writer.h"

#include <string>
#include <vector>

// Offsets of the header fields the fixtures change or check.
enum BmpFieldOffset {
    bfOffBits = 10,
    biSize = 14,
    biWidth = 18,
    biHeight = 22,
    biBitCount = 28,
    biCompression = 30,
    biSizeImage = 34,
    headersEnd = 54,
};

// Writes bytes as fileName in the executable's folder.
void writeFixture(const std::string& fileName, const std::vector<uint8_t>& bytes);
void removeFixture(const std::string& fileName);

// A width x height image whose every pixel differs from its neighbours, so
// that a misplaced byte shows.
std::vector<Rgb> patternPixels(int width, int height);

// Overwrites a little-endian field of an encoded file.
void patchLe16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value);
void patchLe32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);
