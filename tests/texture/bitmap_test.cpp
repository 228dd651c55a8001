// The bitmap reader against its table of small fixture files, written by the
// same BMP writer that paints the program's image: the files it must read
// pixel-exact, and the files it must refuse with the right box and no crash.
#include "texture/bitmap.h"

#include "tests/support/bitmap_cases.h"
#include "tests/support/message_box_double.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <new>
#include <sys/resource.h>
#include <tuple>
#include <unistd.h>

// gtest prints a build by its name.
void PrintTo(const SwapBuild& build, std::ostream* out)
{
    *out << build.name;
}

namespace {

// What the reader must return for an image: RGB rows bottom first, each
// padded to 4 bytes, built here straight from the colours.
std::vector<uint8_t> expectedRows(const RgbPicture& image)
{
    const size_t stride = (static_cast<size_t>(image.width) * 3 + 3) / 4 * 4;
    const std::vector<Rgb> bottomUp = bottomUpRows(image);
    std::vector<uint8_t> rows(stride * image.height, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Rgb& p = bottomUp[static_cast<size_t>(y) * image.width + x];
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
    unsigned char* load(const std::vector<uint8_t>& bytes, SwapRedAndBlue swap = fastestSwapHere())
    {
        writeFixture(fileName(), bytes);
        return loadBitmap(fileName().c_str(), &info, swap);
    }

    BITMAPINFOHEADER info;
};

// Every valid file through every build of the swap, so that the build this
// machine would not pick is checked too: it is the one other machines run.
class ValidBitmapTest : public BitmapTest,
                        public testing::WithParamInterface<std::tuple<ValidBitmap, SwapBuild>> {};

TEST_P(ValidBitmapTest, ComesBackAsRgbRowsBottomFirst)
{
    const auto& [c, build] = GetParam();
    if (!build.runsHere())
        GTEST_SKIP() << "this processor cannot run the " << build.name << " swap";
    unsigned char* pixels = load(encode(c), build.swap);
    ASSERT_NE(pixels, nullptr);
    const std::vector<uint8_t> expected = expectedRows(c.image);
    EXPECT_EQ(info.biWidth, c.image.width);
    EXPECT_EQ(info.biHeight, c.image.height);
    ASSERT_EQ(info.biSizeImage, expected.size());
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + expected.size()), expected);
    EXPECT_TRUE(shownBoxes.empty());
    ::operator delete(pixels);
}

INSTANTIATE_TEST_SUITE_P(Files, ValidBitmapTest,
                         testing::Combine(testing::ValuesIn(validBitmaps()),
                                          testing::ValuesIn(swapBuilds,
                                                            swapBuilds + swapBuildCount)),
                         [](const testing::TestParamInfo<ValidBitmapTest::ParamType>& row) {
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    std::get<1>(row.param).name;
                         });

class RefusedBitmapTest : public BitmapTest, public testing::WithParamInterface<RefusedBitmap> {};

TEST_P(RefusedBitmapTest, ShowsIncorrectTextureType)
{
    const RefusedBitmap& c = GetParam();
    EXPECT_EQ(load(encode(c)), nullptr);
    EXPECT_EQ(shownBoxes, std::vector<std::string>{"Incorrect texture type"});
    BITMAPINFOHEADER untouched;
    std::memset(&untouched, 0xAB, sizeof untouched);
    EXPECT_EQ(std::memcmp(&info, &untouched, sizeof info) != 0, c.infoWritten);
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedBitmapTest, testing::ValuesIn(refusedBitmaps()),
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
    writeFixture(longName, encodeBmp(patternPicture(4, 4)));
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

#if !defined(UNDER_ADDRESS_SANITIZER) && GTEST_HAS_DEATH_TEST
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
    writeFixture(fileName(), encodeBmp(filledPicture(side, side, Rgb{1, 2, 3})));
    EXPECT_EXIT(loadUnderCap(fileName()), testing::ExitedWithCode(0), "");
}
#else
// The sanitizer reserves terabytes of shadow memory up front, so an address
// space cap cannot be set under it; the plain build runs this case. The web
// has no fork for the child, so no death tests.
#endif

} // namespace
