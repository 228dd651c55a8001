// Writes 24-bit uncompressed BMP files: the program's own image, which
// make-vemi paints and the tree keeps, and the tests' fixtures, so that both
// come from one writer.
#pragma once

#include "tools/pictures/pictures.h"

#include <cstdint>
#include <string>
#include <vector>

enum class RowOrder { bottomUp, topDown };

// The picture's rows bottom first, as a BMP stores them and as the reader
// hands them to GL, whose t = 0 lies at the bottom: the one place where a
// picture's rows, top first, turn over.
std::vector<Rgb> bottomUpRows(const RgbPicture& picture);

// The picture as a file whose rows lie in the given order, the height's sign
// saying which. Rows are padded to 4 bytes and biSizeImage is filled in.
std::vector<uint8_t> encodeBmp(const RgbPicture& picture, RowOrder order = RowOrder::bottomUp);

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
