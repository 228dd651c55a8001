// Writes 24-bit uncompressed BMP files: the program's own image, which
// make-vemi paints and the tree keeps, and the tests' fixtures, so that both
// come from one writer.
#pragma once

#include "tools/pictures/pictures.h"

#include <cstdint>
#include <string>
#include <vector>

enum class RowOrder { bottomUp, topDown };

// pixels holds width * height colours, row by row, bottom row first,
// whatever order the file stores them in. Rows are padded to 4 bytes and
// biSizeImage is filled in.
std::vector<uint8_t> encodeBmp(int width, int height, const std::vector<Rgb>& pixels,
                               RowOrder order = RowOrder::bottomUp);

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
