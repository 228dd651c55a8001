// Reading a BMP file in three steps: the signature, the headers checked
// against the file's real size, then the pixels. Every field is checked before
// it is trusted, so no file can make the reader over-read, allocate more than
// the file holds, or hand GL a byte it did not read.
#include "texture/bitmap.h"

#include "platform/executable_folder.h"
#include "platform/message_box.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <sys/types.h>

static const uint16_t bitmapMagic = 0x4D42; // "BM" read as a little-endian word
static const size_t fileHeaderSize = 14;
static const size_t infoHeaderSize = 40;
static const uint32_t uncompressedRgb = 0; // BI_RGB

// Fields are read from their byte offsets, little-endian, whatever the host's
// byte order and struct packing.
static uint16_t readLe16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

static uint32_t readLe32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

static BITMAPINFOHEADER decodeInfoHeader(const unsigned char* p)
{
    BITMAPINFOHEADER info;
    info.biSize = readLe32(p + 0);
    info.biWidth = static_cast<int32_t>(readLe32(p + 4));
    info.biHeight = static_cast<int32_t>(readLe32(p + 8));
    info.biPlanes = readLe16(p + 12);
    info.biBitCount = readLe16(p + 14);
    info.biCompression = readLe32(p + 16);
    info.biSizeImage = readLe32(p + 20);
    info.biXPelsPerMeter = static_cast<int32_t>(readLe32(p + 24));
    info.biYPelsPerMeter = static_cast<int32_t>(readLe32(p + 28));
    info.biClrUsed = readLe32(p + 32);
    info.biClrImportant = readLe32(p + 36);
    return info;
}

// Where the pixel rows lie, once the header has been found to fit the file.
struct PixelLayout {
    size_t offset;   // of the first row, from the start of the file
    size_t rowBytes; // the pixels of one row, without padding
    size_t stride;   // one row with its padding to 4 bytes
    size_t rows;
    bool topDown;
};

static bool describePixels(const BITMAPINFOHEADER& info, uint32_t pixelOffset, uint64_t fileSize,
                           PixelLayout& layout)
{
    // A shorter header is an older format whose fields lie elsewhere.
    if (info.biSize < infoHeaderSize)
        return false;
    // INT32_MIN has no positive counterpart to hand GL.
    if (info.biWidth <= 0 || info.biHeight == 0 || info.biHeight == INT32_MIN)
        return false;
    if (info.biBitCount != 24 || info.biCompression != uncompressedRgb)
        return false;

    // In 64 bits a 31-bit width times three, padded, times a 31-bit height
    // cannot overflow.
    const uint64_t rowBytes = static_cast<uint64_t>(info.biWidth) * 3;
    const uint64_t stride = (rowBytes + 3) & ~static_cast<uint64_t>(3);
    const uint64_t rows = info.biHeight < 0 ? -static_cast<int64_t>(info.biHeight)
                                            : static_cast<int64_t>(info.biHeight);
    const uint64_t size = stride * rows;
    if (info.biSizeImage != 0 && info.biSizeImage < size)
        return false;
    if (pixelOffset > fileSize || size > fileSize - pixelOffset)
        return false;
    // The format's own size fields are 32 bits wide.
    if (size > UINT32_MAX)
        return false;

    // The offset is a 32-bit field and no size exceeds size, so they all
    // fit a size_t, however wide the file.
    layout.offset = pixelOffset;
    layout.rowBytes = static_cast<size_t>(rowBytes);
    layout.stride = static_cast<size_t>(stride);
    layout.rows = static_cast<size_t>(rows);
    layout.topDown = info.biHeight < 0;
    return true;
}

// GL's texture origin is the bottom row, where a bottom-up file starts; a
// top-down file has its rows turned round instead.
static void flipRows(unsigned char* pixels, const PixelLayout& layout)
{
    for (size_t top = 0, bottom = layout.rows - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels + top * layout.stride, pixels + (top + 1) * layout.stride,
                         pixels + bottom * layout.stride);
}

static unsigned char* refuse()
{
    showErrorBox("Incorrect texture type");
    return nullptr;
}

static unsigned char* readBitmap(FILE* file, BITMAPINFOHEADER* info, SwapRedAndBlue swap)
{
    unsigned char fileHeader[fileHeaderSize];
    if (std::fread(fileHeader, 1, fileHeaderSize, file) != fileHeaderSize ||
        readLe16(fileHeader) != bitmapMagic)
        return refuse();
    // Bytes 2 to 9 (file size and two reserved words) tell the reader nothing.
    const uint32_t pixelOffset = readLe32(fileHeader + 10);

    unsigned char infoHeader[infoHeaderSize];
    if (std::fread(infoHeader, 1, infoHeaderSize, file) != infoHeaderSize)
        return refuse();
    *info = decodeInfoHeader(infoHeader);

    // Positions are off_t, which the build makes 64 bits wide everywhere:
    // a 32-bit system's long could not reach past 2 GiB.
    if (fseeko(file, 0, SEEK_END) != 0)
        return refuse();
    const off_t fileSize = ftello(file);
    PixelLayout layout;
    if (fileSize < 0 ||
        !describePixels(*info, pixelOffset, static_cast<uint64_t>(fileSize), layout))
        return refuse();
    if (fseeko(file, static_cast<off_t>(layout.offset), SEEK_SET) != 0)
        return refuse();

    const size_t size = layout.stride * layout.rows;
    unsigned char* pixels = static_cast<unsigned char*>(::operator new(size, std::nothrow));
    if (!pixels) {
        showErrorBox("Out of Memory");
        return nullptr;
    }
    if (std::fread(pixels, 1, size, file) != size) {
        ::operator delete(pixels);
        return refuse();
    }

    // BMP stores each pixel blue, green, red; GL wants red first.
    swap(pixels, layout.rowBytes / 3, layout.stride, layout.rows);
    if (layout.topDown) {
        flipRows(pixels, layout);
        info->biHeight = static_cast<int32_t>(layout.rows);
    }
    info->biSizeImage = static_cast<uint32_t>(size);
    return pixels;
}

unsigned char* loadBitmap(const char* fileName, BITMAPINFOHEADER* info)
{
    return loadBitmap(fileName, info, fastestSwapHere());
}

unsigned char* loadBitmap(const char* fileName, BITMAPINFOHEADER* info, SwapRedAndBlue swap)
{
    const std::string folder = executableFolder();
    FILE* file = folder.empty() ? nullptr : std::fopen((folder + fileName).c_str(), "rb");
    if (!file) {
        showErrorBox("Can't Find Bitmap");
        return nullptr;
    }
    unsigned char* pixels = readBitmap(file, info, swap);
    std::fclose(file);
    return pixels;
}
