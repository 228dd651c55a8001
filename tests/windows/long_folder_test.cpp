// The executable's folder past the old MAX_PATH limit, read by the real
// bitmap reader. Wine starts no process from so long a path through
// CreateProcess, so ctest starts this driver from one itself.
#include "platform/executable_folder.h"
#include "tests/windows/check.h"
#include "tests/windows/test_support.h"
#include "texture/bitmap.h"

#include <windows.h>

#include <cstdio>
#include <new>

void folderLongerThanMaxPath()
{
    const std::wstring folder = driverFolder();
    CHECK(folder.size() > MAX_PATH);
    CHECK_EQ(fromCodePage(executableFolder()), folder);

    CHECK(writeBytes(folder + L"vemi.bmp", testBitmap()));
    // Should the path not open, the reader would put up a box that nobody
    // here is waiting to press.
    FILE* file = std::fopen((executableFolder() + "vemi.bmp").c_str(), "rb");
    CHECK(file != nullptr);
    if (!file)
        return;
    std::fclose(file);
    BITMAPINFOHEADER info;
    unsigned char* pixels = loadBitmap("vemi.bmp", &info);
    CHECK(pixels != nullptr);
    if (!pixels)
        return;
    CHECK_EQ(info.biWidth, 4);
    CHECK_EQ(info.biHeight, 2);
    char firstPixel[7];
    std::snprintf(firstPixel, sizeof firstPixel, "%02X%02X%02X", pixels[0], pixels[1], pixels[2]);
    CHECK_EQ(std::string(firstPixel), std::string(testBitmapFirstPixel));
    ::operator delete(pixels);
}
