// The shipped image, read back through the program's own reader: the format
// the program expects, and a picture whose way up cannot be mistaken; and
// the copy kept in the tree, which the builds ship, is what make-vemi paints.
#include "texture/bitmap.h"

#include "tests/support/fixtures.h"
#include "tests/support/message_box_double.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <tuple>

namespace {

std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> shippedBytes()
{
    return fileBytes(SHIPPED_BITMAP);
}

class VemiTest : public testing::Test {
protected:
    void SetUp() override
    {
        bytes = shippedBytes();
        ASSERT_GE(bytes.size(), 54u);
        writeFixture("shipped-vemi.bmp", bytes);
        pixels = loadBitmap("shipped-vemi.bmp", &info);
        ASSERT_NE(pixels, nullptr);
    }
    void TearDown() override
    {
        ::operator delete(pixels);
        removeFixture("shipped-vemi.bmp");
    }
    // x and y from the bottom-left corner.
    std::tuple<int, int, int> at(int x, int y) const
    {
        const unsigned char* p = pixels + (static_cast<size_t>(y) * 256 + x) * 3;
        return {p[0], p[1], p[2]};
    }
    bool isWhite(int x, int y) const
    {
        const auto [r, g, b] = at(x, y);
        return r > 240 && g > 240 && b > 240;
    }

    std::vector<uint8_t> bytes;
    BITMAPINFOHEADER info;
    unsigned char* pixels = nullptr;
};

TEST_F(VemiTest, IsA256Square24BitBottomUpBitmapWithItsSizeFilledIn)
{
    EXPECT_TRUE(shownBoxes.empty());
    EXPECT_EQ(info.biWidth, 256);
    EXPECT_EQ(info.biHeight, 256);
    EXPECT_EQ(info.biBitCount, 24);
    EXPECT_EQ(info.biCompression, 0u);
    // As stored, not as the reader reports it: positive height, size given.
    const auto le32 = [&](size_t at) {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24;
    };
    EXPECT_EQ(le32(22), 256);
    EXPECT_EQ(le32(34), 256 * 256 * 3);
    EXPECT_EQ(bytes.size(), 54u + 256 * 256 * 3);
}

TEST_F(VemiTest, EveryCornerDiffers)
{
    const std::set<std::tuple<int, int, int>> corners = {at(0, 0), at(255, 0), at(0, 255),
                                                         at(255, 255)};
    EXPECT_EQ(corners.size(), 4u);
}

TEST_F(VemiTest, MarksTheBottomLeftCornerOnly)
{
    // A white frame around a dark centre, near the bottom-left corner.
    EXPECT_TRUE(isWhite(10, 10));
    const auto [r, g, b] = at(24, 24);
    EXPECT_LT(r + g + b, 60);
    for (const auto& [x, y] : {std::pair{245, 10}, std::pair{10, 245}, std::pair{245, 245}})
        EXPECT_FALSE(isWhite(x, y)) << x << ", " << y;
}

TEST_F(VemiTest, ArrowInTheMiddlePointsUp)
{
    // The arrow is wider at its head than at its shaft, and the head is the
    // upper part: white widths along the rows grow, then end in a point.
    const auto whiteWidth = [&](int y) {
        int width = 0;
        for (int x = 0; x < 256; ++x)
            width += isWhite(x, y) && (x > 48 && x < 208);
        return width;
    };
    const int shaft = whiteWidth(90), headBase = whiteWidth(145), nearTip = whiteWidth(200);
    EXPECT_GT(shaft, 20);
    EXPECT_GT(headBase, 2 * shaft);
    EXPECT_LT(nearTip, shaft);
    EXPECT_GT(nearTip, 0);
    EXPECT_EQ(whiteWidth(230), 0);
}

// After a change to make-vemi, scripts/figures paints the kept image again.
// A cross-build's painter runs through the emulator the tests run through.
TEST(KeptImage, IsWhatMakeVemiPaints)
{
    const std::string painted = "painted-vemi.bmp";
    const std::string command =
        std::string(PROGRAM_LAUNCHER " '") + MAKE_VEMI + "' '" + painted + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<uint8_t> made = fileBytes(painted), kept = fileBytes(KEPT_IMAGE);
    removeFixture(painted);
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(made == kept) << KEPT_IMAGE << " is not what make-vemi paints";
}

} // namespace
