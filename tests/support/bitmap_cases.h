// The reader's table of fixture files: the bitmaps it must read pixel-exact
// and the ones it must refuse. The reader's tests run them, and the fuzzer
// starts from them.
#pragma once

#include "tests/support/fixtures.h"
#include "tests/support/named_case.h"
#include "tools/assets/bmp_writer.h"

#include <vector>

// Applied to the encoded file, to make it what the row needs.
using Change = void (*)(std::vector<uint8_t>& bytes);

struct ValidBitmap : NamedCase {
    RgbPicture image;
    RowOrder order;
    Change change; // or none
};

struct RefusedBitmap : NamedCase {
    Change change;    // applied to a valid 5 x 3 file
    bool infoWritten; // whether the signature passed, so *info was filled in
};

const std::vector<ValidBitmap>& validBitmaps();
const std::vector<RefusedBitmap>& refusedBitmaps();

std::vector<uint8_t> encode(const ValidBitmap& row);
std::vector<uint8_t> encode(const RefusedBitmap& row);
