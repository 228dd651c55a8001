// The reader on files past what a 32-bit long or size_t can count: a small
// bitmap followed by gigabytes of other bytes, and one whose pixels lie past
// 2 GiB (tests/support/large_file_cases.h).
#include "texture/bitmap.h"

#include "platform/executable_folder.h"
#include "tests/support/fixtures.h"
#include "tests/support/large_file_cases.h"
#include "tests/support/message_box_double.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

class LargeFileTest : public testing::TestWithParam<LargeFileCase> {
protected:
    void SetUp() override
    {
        shownBoxes.clear();
    }
    void TearDown() override
    {
        removeFixture(fileName);
    }
    const std::string fileName = "large-file.bmp";
};

TEST_P(LargeFileTest, IsReadLikeASmallOne)
{
    const LargeFileCase& c = GetParam();
    // One pixel: the headers, then a row of blue, green, red and one byte
    // of padding.
    std::vector<uint8_t> bytes = encodeBmp(RgbPicture{1, 1, {Rgb{10, 20, 30}}});
    patchLe32(bytes, bfOffBits, static_cast<uint32_t>(c.pixelOffset));
    const std::string path = executableFolder() + fileName;
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), headersEnd);
        file.seekp(static_cast<std::streamoff>(c.pixelOffset));
        file.write(reinterpret_cast<const char*>(bytes.data() + headersEnd),
                   static_cast<std::streamsize>(bytes.size() - headersEnd));
        ASSERT_TRUE(file.good()) << path;
    }
    std::filesystem::resize_file(path, c.fileSize);

    BITMAPINFOHEADER info;
    unsigned char* pixels = loadBitmap(fileName.c_str(), &info);
    ASSERT_NE(pixels, nullptr) << "shown: " << testing::PrintToString(shownBoxes);
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 4), (std::vector<uint8_t>{10, 20, 30, 0}));
    EXPECT_EQ(info.biSizeImage, 4u);
    ::operator delete(pixels);
}

INSTANTIATE_TEST_SUITE_P(Files, LargeFileTest, testing::ValuesIn(largeFileCases),
                         testing::PrintToStringParamName());

} // namespace
