// The bitmap reader: a 24-bit Windows bitmap beside the executable, turned
// into RGB rows ready for glTexImage2D.
#pragma once

#include "texture/swap.h"

#include <cstdint>

#ifdef _WIN32
// Windows declares the BMP information header under this name, with the same
// fields in the same 40 bytes, and the toolkit's header brings that
// declaration into every file that draws; a second one would clash, so on
// Windows the system's is the one. These two headers declare it, and nothing
// of the rest of windows.h comes with them.
#include <windef.h>
#include <wingdi.h>
#else
// The BMP information header, field for field as the file stores it.
struct BITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight; // negative for a file that stores its top row first
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage; // 0 allowed in uncompressed files: "work it out"
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
#endif
static_assert(sizeof(BITMAPINFOHEADER) == 40 && sizeof(BITMAPINFOHEADER::biWidth) == 4 &&
                  sizeof(BITMAPINFOHEADER::biSizeImage) == 4,
              "the reader fills the header's fields as 32-bit values");

// Reads fileName from the executable's folder. *info receives the file's
// information header as soon as its signature has been recognised.
//
// On success the result holds the image's rows bottom row first, each pixel R,
// G, B, each row padded to 4 bytes as GL's default unpack alignment expects;
// info->biHeight is then positive and info->biSizeImage the buffer's size. The
// caller frees the buffer with operator delete.
//
// On failure the user has been shown why, and the result is null.
unsigned char* loadBitmap(const char* fileName, BITMAPINFOHEADER* info);

// The same with a given build of the red-blue swap, one this machine can run:
// the tests read their files through every build.
unsigned char* loadBitmap(const char* fileName, BITMAPINFOHEADER* info, SwapRedAndBlue swap);
