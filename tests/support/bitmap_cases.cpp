// The reader's fixture table: each file written by the BMP writer, then
// changed where the case says.
#include "tests/support/bitmap_cases.h"

static RgbPicture pattern(int width, int height)
{
    return patternPicture(width, height);
}

const std::vector<ValidBitmap>& validBitmaps()
{
    // clang-format off
    static const std::vector<ValidBitmap> rows = {
        {{"Square64"}, pattern(64, 64), RowOrder::bottomUp, nullptr},
        // Blue 0x10, green 0x20, red 0x30 on disk comes back 0x30, 0x20, 0x10.
        {{"OnePixel"}, {1, 1, {{0x30, 0x20, 0x10}}}, RowOrder::bottomUp, nullptr},
        // Rows of these widths carry 1, 2, 3, 0, 1 and 3 bytes of padding.
        {{"Width1"},   pattern(1, 3),   RowOrder::bottomUp, nullptr},
        {{"Width2"},   pattern(2, 3),   RowOrder::bottomUp, nullptr},
        {{"Width3"},   pattern(3, 2),   RowOrder::bottomUp, nullptr},
        {{"Width4"},   pattern(4, 3),   RowOrder::bottomUp, nullptr},
        {{"Width5"},   pattern(5, 4),   RowOrder::bottomUp, nullptr},
        {{"Width127"}, pattern(127, 3), RowOrder::bottomUp, nullptr},
        // An odd number of top-down rows leaves the middle one in place.
        {{"TopDown"},          pattern(5, 4), RowOrder::topDown, nullptr},
        {{"TopDownOneRow"},    pattern(6, 1), RowOrder::topDown, nullptr},
        {{"TopDownThreeRows"}, pattern(3, 3), RowOrder::topDown, nullptr},
        {{"SizeImageZero"}, pattern(5, 3), RowOrder::bottomUp,
         [](std::vector<uint8_t>& b) { patchLe32(b, biSizeImage, 0); }},
        // A larger header (here a V5 header) still begins with the 40 bytes
        // the reader knows; the pixels start where bfOffBits says.
        {{"LargerHeaderAndGap"}, pattern(4, 4), RowOrder::bottomUp,
         [](std::vector<uint8_t>& b) {
             patchLe32(b, biSize, 124);
             b.insert(b.begin() + headersEnd, 100, 0xEE);
             patchLe32(b, bfOffBits, headersEnd + 100);
         }},
    };
    // clang-format on
    return rows;
}

const std::vector<RefusedBitmap>& refusedBitmaps()
{
    using Bytes = std::vector<uint8_t>;
    // clang-format off
    static const std::vector<RefusedBitmap> rows = {
        {{"WrongMagic"},          [](Bytes& b) { b[0] = 'P'; },         false},
        {{"Empty"},               [](Bytes& b) { b.clear(); },          false},
        {{"TruncatedFileHeader"}, [](Bytes& b) { b.resize(10); },       false},
        {{"TruncatedInfoHeader"}, [](Bytes& b) { b.resize(40); },       false},
        {{"TruncatedPixels"},     [](Bytes& b) { b.pop_back(); },       true},
        {{"NoPixels"},            [](Bytes& b) { b.resize(headersEnd); }, true},
        {{"OffsetPastTheEnd"},
         [](Bytes& b) { patchLe32(b, bfOffBits, static_cast<uint32_t>(b.size() + 1)); }, true},
        {{"OffsetLeavesTooFewRows"}, [](Bytes& b) { patchLe32(b, bfOffBits, headersEnd + 4); }, true},
        {{"OffsetAtMaximum"},     [](Bytes& b) { patchLe32(b, bfOffBits, UINT32_MAX); },  true},
        {{"CoreHeader"},          [](Bytes& b) { patchLe32(b, biSize, 12); },           true},
        {{"EightBits"},           [](Bytes& b) { patchLe16(b, biBitCount, 8); },        true},
        {{"ThirtyTwoBits"},       [](Bytes& b) { patchLe16(b, biBitCount, 32); },       true},
        {{"RunLengthEncoded8"},   [](Bytes& b) { patchLe32(b, biCompression, 1); },     true},
        {{"RunLengthEncoded4"},   [](Bytes& b) { patchLe32(b, biCompression, 2); },     true},
        {{"BitFields"},           [](Bytes& b) { patchLe32(b, biCompression, 3); },     true},
        {{"ZeroWidth"},           [](Bytes& b) { patchLe32(b, biWidth, 0); },           true},
        {{"NegativeWidth"},
         [](Bytes& b) { patchLe32(b, biWidth, static_cast<uint32_t>(-5)); },            true},
        {{"ZeroHeight"},          [](Bytes& b) { patchLe32(b, biHeight, 0); },          true},
        {{"MostNegativeHeight"},  [](Bytes& b) { patchLe32(b, biHeight, 0x80000000u); }, true},
        // The 5 x 3 file's rows need 3 x 16 bytes.
        {{"SizeImageTooSmall"},   [](Bytes& b) { patchLe32(b, biSizeImage, 3 * 16 - 1); }, true},
        {{"HugeDimensionsTinyFile"},
         [](Bytes& b) {
             patchLe32(b, biWidth, 0x7FFFFFFF);
             patchLe32(b, biHeight, 0x7FFFFFFF);
             patchLe32(b, biSizeImage, 0);
         }, true},
        // 0x55555556 * 3 wraps to 2 in 32 bits.
        {{"RowsWrapThirtyTwoBits"},
         [](Bytes& b) {
             patchLe32(b, biWidth, 0x55555556);
             patchLe32(b, biHeight, 1);
         }, true},
    };
    // clang-format on
    return rows;
}

std::vector<uint8_t> encode(const ValidBitmap& row)
{
    std::vector<uint8_t> bytes = encodeBmp(row.image, row.order);
    if (row.change)
        row.change(bytes);
    return bytes;
}

std::vector<uint8_t> encode(const RefusedBitmap& row)
{
    std::vector<uint8_t> bytes = encodeBmp(patternPicture(5, 3));
    row.change(bytes);
    return bytes;
}
