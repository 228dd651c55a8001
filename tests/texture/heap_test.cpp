// What the reader and the texture stage leave on the heap, counted through
// the global operators new and delete: a refused file takes nothing for
// pixels it does not hold and gives back what it took, and a start-up keeps
// nothing of the pixels once GL has them.
#include "scene/scene.h"
#include "texture/bitmap.h"

#include "platform/executable_folder.h"
#include "tests/support/bitmap_cases.h"
#include "tests/support/heap_count.h"
#include "tests/support/message_box_double.h"
#include "tests/support/scene_fixture.h"

#include <cstdio>
#include <unistd.h>

// The test program is linked with fread wrapped, so that a case can cut the
// file short under the reader once it has gone past the headers, as a program
// rewriting the file at that moment would: the reader's size checks have
// passed, and only its read of the pixels can tell.
static std::string fileToCut; // none when empty
static off_t cutLength = 0;
extern "C" size_t __real_fread(void* buffer, size_t size, size_t count, FILE* file);
extern "C" size_t __wrap_fread(void* buffer, size_t size, size_t count, FILE* file)
{
    if (!fileToCut.empty() && ftello(file) >= headersEnd) {
        if (truncate(fileToCut.c_str(), cutLength) != 0)
            ADD_FAILURE() << "could not cut " << fileToCut << " short";
        fileToCut.clear();
    }
    return __real_fread(buffer, size, count, file);
}

namespace {

// The pixels of a 128 x 128 file dwarf whatever else loading it allocates
// (the path, the error box's text).
const int side = 128;
const long long pixelBytes = side * side * 3;

std::vector<uint8_t> largeFile()
{
    return encodeBmp(patternPicture(side, side));
}

class RefusedHeapTest : public testing::Test {
protected:
    void SetUp() override
    {
        shownBoxes.clear();
    }
    void TearDown() override
    {
        fileToCut.clear();
        removeFixture(fileName);
    }
    // Loads the file, counting the heap, and checks it is refused.
    HeapUse refusedLoad(const std::vector<uint8_t>& bytes)
    {
        writeFixture(fileName, bytes);
        BITMAPINFOHEADER info;
        startCountingHeap();
        EXPECT_EQ(loadBitmap(fileName.c_str(), &info), nullptr);
        const HeapUse heap = heapUseSinceStart();
        EXPECT_EQ(shownBoxes, std::vector<std::string>{"Incorrect texture type"});
        return heap;
    }
    const std::string fileName = "heap-test.bmp";
};

struct LargeRefusal : NamedCase {
    Change change; // applied to the 128 x 128 file
};

class FileLacksPixelsTest : public RefusedHeapTest,
                            public testing::WithParamInterface<LargeRefusal> {};

TEST_P(FileLacksPixelsTest, TakesNoHeapForThem)
{
    std::vector<uint8_t> bytes = largeFile();
    GetParam().change(bytes);
    const HeapUse heap = refusedLoad(bytes);
    EXPECT_LT(heap.largestBlock, pixelBytes);
    EXPECT_LT(heap.keptBytes, pixelBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileLacksPixelsTest,
    testing::Values(
        LargeRefusal{{"PixelsCutShort"}, [](std::vector<uint8_t>& b) { b.pop_back(); }},
        LargeRefusal{{"NoPixels"}, [](std::vector<uint8_t>& b) { b.resize(headersEnd); }},
        LargeRefusal{{"OffsetPastTheEnd"},
                     [](std::vector<uint8_t>& b) {
                         patchLe32(b, bfOffBits, static_cast<uint32_t>(b.size() + 1));
                     }},
        LargeRefusal{{"OffsetAtMaximum"},
                     [](std::vector<uint8_t>& b) { patchLe32(b, bfOffBits, UINT32_MAX); }}),
    testing::PrintToStringParamName());

TEST_F(RefusedHeapTest, FileCutShortWhileReadGivesBackThePixels)
{
    fileToCut = executableFolder() + fileName;
    cutLength = headersEnd + 100;
    const HeapUse heap = refusedLoad(largeFile());
    // The pixels were taken before the file was found short.
    EXPECT_GE(heap.largestBlock, pixelBytes);
    EXPECT_LT(heap.keptBytes, pixelBytes);
}

TEST_F(SceneTest, StartUpKeepsNoPixels)
{
    writeFixture("vemi.bmp", largeFile());
    createGlesContext(16, 16);
    startCountingHeap();
    ASSERT_TRUE(initScene());
    const HeapUse heap = heapUseSinceStart();
    // The pixels did come from the heap, so the count saw them.
    EXPECT_GE(heap.largestBlock, pixelBytes);
    EXPECT_LT(heap.keptBytes, pixelBytes);
}

} // namespace
