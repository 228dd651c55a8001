// The bitmap reader against a table of small files written by the same BMP
// writer that paints the program's image: the files it must read pixel-exact,
// and the files it must refuse with the right box and no crash.
#include "texture/bitmap.h"

#include "tests/support/fixtures.h"
#include "tests/support/message_box_double.h"
#include "tests/support/named_case.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Offsets of the fields the cases change.
enum {
    bfOffBits = 10,
    biSize = 14,
    biWidth = 18,
    biHeight = 22,
    biBitCount = 28,
    biCompression = 30,
    biSizeImage = 34,
    headersEnd = 54,
};

struct Image {
    int width, height;
    std::vector<Rgb> pixels; // bottom row first
};

Image pattern(int width, int height)
{
    return {width, height, patternPixels(width, height)};
}

// What the reader must return for an image: RGB rows bottom first, each
// padded to 4 bytes, built here straight from the colours.
std::vector<uint8_t> expectedRows(const Image& image)
{
    const size_t stride = (static_cast<size_t>(image.width) * 3 + 3) / 4 * 4;
    std::vector<uint8_t> rows(stride * image.height, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Rgb& p = image.pixels[static_cast<size_t>(y) * image.width + x];
            uint8_t* out = &rows[y * stride + x * 3];
            out[0] = p.r;
            out[1] = p.g;
            out[2] = p.b;
        }
    return rows;
}

class BitmapTest : public testing::Test {
protected:
    void SetUp() override
    {
        shownBoxes.clear();
        std::memset(&info, 0xAB, sizeof info);
    }
    void TearDown() override
    {
        removeFixture(fileName());
    }
    std::string fileName() const
    {
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        return name + ".bmp";
    }
    unsigned char* load(const std::vector<uint8_t>& bytes)
    {
        writeFixture(fileName(), bytes);
        return loadBitmap(fileName().c_str(), &info);
    }

    BITMAPINFOHEADER info;
};

struct ValidCase : NamedCase {
    Image image;
    RowOrder order;
    std::function<void(std::vector<uint8_t>&)> change; // applied to the encoded file
};

class ValidBitmapTest : public BitmapTest, public testing::WithParamInterface<ValidCase> {};

TEST_P(ValidBitmapTest, ComesBackAsRgbRowsBottomFirst)
{
    const ValidCase& c = GetParam();
    std::vector<uint8_t> bytes = encodeBmp(c.image.width, c.image.height, c.image.pixels, c.order);
    if (c.change)
        c.change(bytes);

    unsigned char* pixels = load(bytes);
    ASSERT_NE(pixels, nullptr);
    const std::vector<uint8_t> expected = expectedRows(c.image);
    EXPECT_EQ(info.biWidth, c.image.width);
    EXPECT_EQ(info.biHeight, c.image.height);
    ASSERT_EQ(info.biSizeImage, expected.size());
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + expected.size()), expected);
    EXPECT_TRUE(shownBoxes.empty());
    ::operator delete(pixels);
}

const auto noChange = nullptr;

INSTANTIATE_TEST_SUITE_P(
    Files, ValidBitmapTest,
    testing::Values(ValidCase{"Square64", pattern(64, 64), RowOrder::bottomUp, noChange},
                    // Blue 0x10, green 0x20, red 0x30 on disk comes back 0x30, 0x20, 0x10.
                    ValidCase{"OnePixel", Image{1, 1, {{0x30, 0x20, 0x10}}}, RowOrder::bottomUp,
                              noChange},
                    // Rows of these widths carry 1, 2, 3, 1 and 3 bytes of padding.
                    ValidCase{"Width1", pattern(1, 3), RowOrder::bottomUp, noChange},
                    ValidCase{"Width2", pattern(2, 3), RowOrder::bottomUp, noChange},
                    ValidCase{"Width3", pattern(3, 2), RowOrder::bottomUp, noChange},
                    ValidCase{"Width5", pattern(5, 4), RowOrder::bottomUp, noChange},
                    ValidCase{"Width127", pattern(127, 3), RowOrder::bottomUp, noChange},
                    ValidCase{"TopDown", pattern(5, 4), RowOrder::topDown, noChange},
                    ValidCase{"TopDownOneRow", pattern(6, 1), RowOrder::topDown, noChange},
                    ValidCase{"SizeImageZero", pattern(5, 3), RowOrder::bottomUp,
                              [](std::vector<uint8_t>& b) { patchLe32(b, biSizeImage, 0); }},
                    // A larger header (here a V5 header) still begins with the 40 bytes
                    // the reader knows; the pixels start where bfOffBits says.
                    ValidCase{"LargerHeaderAndGap", pattern(4, 4), RowOrder::bottomUp,
                              [](std::vector<uint8_t>& b) {
                                  patchLe32(b, biSize, 124);
                                  b.insert(b.begin() + headersEnd, 100, 0xEE);
                                  patchLe32(b, bfOffBits, headersEnd + 100);
                              }}),
    testing::PrintToStringParamName());

struct RefusedCase : NamedCase {
    std::function<void(std::vector<uint8_t>&)> change; // applied to a valid 5 x 3 file
    bool infoWritten;
};

class RefusedBitmapTest : public BitmapTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedBitmapTest, ShowsIncorrectTextureType)
{
    const RefusedCase& c = GetParam();
    std::vector<uint8_t> bytes = encodeBmp(5, 3, patternPixels(5, 3));
    c.change(bytes);

    EXPECT_EQ(load(bytes), nullptr);
    EXPECT_EQ(shownBoxes, std::vector<std::string>{"Incorrect texture type"});
    BITMAPINFOHEADER untouched;
    std::memset(&untouched, 0xAB, sizeof untouched);
    EXPECT_EQ(std::memcmp(&info, &untouched, sizeof info) != 0, c.infoWritten);
}

void truncate(std::vector<uint8_t>& b, size_t size)
{
    b.resize(size);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedBitmapTest,
    testing::Values(
        RefusedCase{"WrongMagic", [](std::vector<uint8_t>& b) { b[0] = 'P'; }, false},
        RefusedCase{"Empty", [](std::vector<uint8_t>& b) { truncate(b, 0); }, false},
        RefusedCase{"TruncatedFileHeader", [](std::vector<uint8_t>& b) { truncate(b, 10); }, false},
        RefusedCase{"TruncatedInfoHeader", [](std::vector<uint8_t>& b) { truncate(b, 40); }, false},
        RefusedCase{"TruncatedPixels", [](std::vector<uint8_t>& b) { truncate(b, b.size() - 1); },
                    true},
        RefusedCase{"NoPixels", [](std::vector<uint8_t>& b) { truncate(b, headersEnd); }, true},
        RefusedCase{"OffsetPastTheEnd",
                    [](std::vector<uint8_t>& b) { patchLe32(b, bfOffBits, b.size() + 1); }, true},
        RefusedCase{"OffsetLeavesTooFewRows",
                    [](std::vector<uint8_t>& b) { patchLe32(b, bfOffBits, headersEnd + 4); }, true},
        RefusedCase{"OffsetAtMaximum",
                    [](std::vector<uint8_t>& b) { patchLe32(b, bfOffBits, UINT32_MAX); }, true},
        RefusedCase{"CoreHeader", [](std::vector<uint8_t>& b) { patchLe32(b, biSize, 12); }, true},
        RefusedCase{"EightBits", [](std::vector<uint8_t>& b) { patchLe16(b, biBitCount, 8); },
                    true},
        RefusedCase{"ThirtyTwoBits", [](std::vector<uint8_t>& b) { patchLe16(b, biBitCount, 32); },
                    true},
        RefusedCase{"RunLengthEncoded",
                    [](std::vector<uint8_t>& b) { patchLe32(b, biCompression, 1); }, true},
        RefusedCase{"BitFields", [](std::vector<uint8_t>& b) { patchLe32(b, biCompression, 3); },
                    true},
        RefusedCase{"ZeroWidth", [](std::vector<uint8_t>& b) { patchLe32(b, biWidth, 0); }, true},
        RefusedCase{
            "NegativeWidth",
            [](std::vector<uint8_t>& b) { patchLe32(b, biWidth, static_cast<uint32_t>(-5)); },
            true},
        RefusedCase{"ZeroHeight", [](std::vector<uint8_t>& b) { patchLe32(b, biHeight, 0); }, true},
        RefusedCase{"MostNegativeHeight",
                    [](std::vector<uint8_t>& b) { patchLe32(b, biHeight, 0x80000000u); }, true},
        RefusedCase{"SizeImageTooSmall",
                    [](std::vector<uint8_t>& b) { patchLe32(b, biSizeImage, 3 * 16 - 1); }, true},
        RefusedCase{"HugeDimensionsTinyFile",
                    [](std::vector<uint8_t>& b) {
                        patchLe32(b, biWidth, 0x7FFFFFFF);
                        patchLe32(b, biHeight, 0x7FFFFFFF);
                        patchLe32(b, biSizeImage, 0);
                    },
                    true},
        RefusedCase{"RowsWrapThirtyTwoBits",
                    [](std::vector<uint8_t>& b) {
                        // 0x55555556 * 3 wraps to 2 in 32 bits.
                        patchLe32(b, biWidth, 0x55555556);
                        patchLe32(b, biHeight, 1);
                    },
                    true}),
    testing::PrintToStringParamName());

TEST_F(BitmapTest, MissingFileShowsCantFindBitmap)
{
    EXPECT_EQ(loadBitmap("no-such-bitmap.bmp", &info), nullptr);
    EXPECT_EQ(shownBoxes, std::vector<std::string>{"Can't Find Bitmap"});
}

TEST_F(BitmapTest, LongPathIsFound)
{
    // Well past the 256 bytes an old fixed buffer would have held.
    const std::string longName = std::string(200, 'x') + "-" + std::string(50, 'y') + ".bmp";
    writeFixture(longName, encodeBmp(4, 4, patternPixels(4, 4)));
    unsigned char* pixels = loadBitmap(longName.c_str(), &info);
    removeFixture(longName);
    ASSERT_NE(pixels, nullptr);
    EXPECT_TRUE(shownBoxes.empty());
    ::operator delete(pixels);
}

// The address space is capped in a child process, just above what it already
// uses, so that the one large allocation really fails.
#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif

#ifndef UNDER_ADDRESS_SANITIZER
size_t addressSpaceInUse()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Runs in the child: exits 0 when the reader fails as it should.
void loadUnderCap(const std::string& fileName)
{
    const rlim_t limit = addressSpaceInUse() + 4 * 1024 * 1024;
    const rlimit cap = {limit, limit};
    setrlimit(RLIMIT_AS, &cap);
    BITMAPINFOHEADER info;
    const bool failed = loadBitmap(fileName.c_str(), &info) == nullptr;
    std::exit(failed && shownBoxes == std::vector<std::string>{"Out of Memory"} ? 0 : 1);
}

TEST_F(BitmapTest, FailedAllocationShowsOutOfMemory)
{
    // 2048 x 2048 pixels: 12 MiB, far more than the cap leaves free.
    const int side = 2048;
    writeFixture(fileName(), encodeBmp(side, side, std::vector<Rgb>(side * side, Rgb{1, 2, 3})));
    EXPECT_EXIT(loadUnderCap(fileName()), testing::ExitedWithCode(0), "");
}
#else
// The sanitizer reserves terabytes of shadow memory up front, so an address
// space cap cannot be set under it; the plain build runs this case.
#endif

} // namespace
