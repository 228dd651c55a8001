// The fuzzer's entry into the bitmap reader: each input becomes a file beside
// the executable, read by the real loadBitmap through every build of its
// red-blue swap, and checked against its bytes.
#include "platform/executable_folder.h"
#include "tests/support/fixtures.h"
#include "tests/support/message_box_double.h"
#include "texture/bitmap.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <string>
#include <unistd.h>

// The reader looks only in the executable's folder, so each input goes there,
// under a name of this process's own so that parallel workers never read each
// other's file. Set once by LLVMFuzzerInitialize; the file goes at exit.
static std::string inputName;
static std::string inputPath;
// The descriptor the first input was written through: see writeInput.
static int firstDescriptor = -1;

// A failed check counts as a crash to libFuzzer, which then keeps the input.
static void require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "bitmap-fuzzer: expected %s\n", what);
    std::abort();
}

static uint32_t readLe32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The file is overwritten in place and then cut to length: truncating it to
// nothing first, or replacing it, makes ext4 flush it on close, which slowed
// the fuzzer from some 18,000 runs a second to 3,000.
//
// open hands out the lowest free descriptor, so the input gets the same one on
// every run unless a file opened since, the reader's included, was left open.
static bool writeInput(const uint8_t* data, size_t size)
{
    const int file = open(inputPath.c_str(), O_WRONLY | O_CREAT, 0644);
    if (file < 0)
        return false;
    if (firstDescriptor < 0)
        firstDescriptor = file;
    require(file == firstDescriptor, "every file the reader opened to be closed");
    const bool written = write(file, data, size) == static_cast<ssize_t>(size) &&
                         ftruncate(file, static_cast<off_t>(size)) == 0;
    return close(file) == 0 && written;
}

static void removeInput()
{
    std::remove(inputPath.c_str());
}

// What a loaded image must be, worked out from the file alone: its rows
// bottom row first, each pixel with blue and red swapped, padding as stored.
// Every byte of the buffer is read, so ASan also sees that it is as long as
// biSizeImage says, and memcheck that none of it is uninitialised.
static void checkImage(const uint8_t* data, size_t size, const BITMAPINFOHEADER& info,
                       const unsigned char* pixels)
{
    require(shownBoxes.empty(), "no error box for a loaded image");
    require(size >= headersEnd, "a loaded file to hold both headers");
    const int32_t storedHeight = static_cast<int32_t>(readLe32(data + biHeight));
    require(info.biWidth == static_cast<int32_t>(readLe32(data + biWidth)) && info.biWidth > 0,
            "the file's own width");
    require(info.biHeight > 0 && (info.biHeight == storedHeight || -info.biHeight == storedHeight),
            "the file's height, made positive");

    const size_t rowBytes = static_cast<size_t>(info.biWidth) * 3;
    const size_t stride = (rowBytes + 3) / 4 * 4;
    const size_t rows = static_cast<size_t>(info.biHeight);
    require(info.biSizeImage == stride * rows, "biSizeImage to be the padded rows' size");
    const size_t offset = readLe32(data + bfOffBits);
    require(offset <= size && info.biSizeImage <= size - offset,
            "an image no bigger than the file holds");

    const bool topDown = storedHeight < 0;
    for (size_t row = 0; row < rows; ++row) {
        const uint8_t* stored = data + offset + (topDown ? rows - 1 - row : row) * stride;
        const unsigned char* loaded = pixels + row * stride;
        for (size_t x = 0; x < rowBytes; x += 3)
            require(loaded[x] == stored[x + 2] && loaded[x + 1] == stored[x + 1] &&
                        loaded[x + 2] == stored[x],
                    "each pixel to be the file's, red first");
        for (size_t pad = rowBytes; pad < stride; ++pad)
            require(loaded[pad] == stored[pad], "row padding as the file stores it");
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string folder = executableFolder();
    require(!folder.empty(), "the executable's folder to be known");
    inputName = "fuzz-input-" + std::to_string(getpid()) + ".bmp";
    inputPath = folder + inputName;
    std::atexit(removeInput);
    return 0;
}

// Every build of the swap this machine can run reads the input, and each
// must give the same, right, answer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    require(writeInput(data, size), "to write the input beside the executable");
    for (size_t build = 0; build < swapBuildCount; ++build) {
        if (!swapBuilds[build].runsHere())
            continue;
        shownBoxes.clear();
        BITMAPINFOHEADER info;
        unsigned char* pixels = loadBitmap(inputName.c_str(), &info, swapBuilds[build].swap);
        if (!pixels) {
            // The file is there, and too small to run memory out, so the only
            // refusal left is the file's own fault.
            require(shownBoxes.size() == 1 && shownBoxes.front() == "Incorrect texture type",
                    "one box saying the file was refused");
            continue;
        }
        checkImage(data, size, info, pixels);
        ::operator delete(pixels);
    }
    return 0;
}
