// The reader on files past 2 GiB under Wine, as on Linux: the same cases
// (tests/support/large_file_cases.h).
#include "tests/support/large_file_cases.h"
#include "tests/windows/check.h"
#include "tests/windows/test_support.h"
#include "texture/bitmap.h"
#include "tools/assets/bmp_writer.h"

#include <windows.h>
#include <winioctl.h>

#include <cstdio>
#include <new>

static bool writeAt(HANDLE file, uint64_t offset, const uint8_t* bytes, size_t count)
{
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    DWORD written = 0;
    return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) &&
           WriteFile(file, bytes, static_cast<DWORD>(count), &written, nullptr) && written == count;
}

// The headers, the one row at pixelOffset, and nothing written in between.
static bool writeSparseBitmap(const std::wstring& path, const LargeFileCase& c)
{
    std::vector<uint8_t> bytes = encodeBmp(RgbPicture{1, 1, {Rgb{10, 20, 30}}});
    for (int i = 0; i < 4; ++i)
        bytes[bfOffBits + i] = static_cast<uint8_t>(c.pixelOffset >> (8 * i));
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // Windows leaves a file's gaps as holes only in a file marked sparse;
    // under Wine it is a Linux file, which has holes anyway.
    DWORD returned = 0;
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER size;
    size.QuadPart = static_cast<LONGLONG>(c.fileSize);
    const bool written =
        writeAt(file, 0, bytes.data(), headersEnd) &&
        writeAt(file, c.pixelOffset, bytes.data() + headersEnd, bytes.size() - headersEnd) &&
        SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return written;
}

// A reader that refuses the file puts up a box; this watch presses its OK,
// so that the case fails at once rather than wait for someone.
static volatile LONG readerDone;

static DWORD WINAPI dismissBoxes(void*)
{
    while (!readerDone) {
        const HWND box = FindWindowW(L"#32770", L"Error");
        if (box) {
            failCheck("the reader put up a box", __FILE__, __LINE__);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
        Sleep(50);
    }
    return 0;
}

void bitmapPast2Gib()
{
    const std::wstring path = driverFolder() + L"large-file.bmp";
    for (const LargeFileCase& c : largeFileCases) {
        std::printf("%s\n", c.name);
        CHECK(writeSparseBitmap(path, c));
        readerDone = 0;
        const HANDLE watch = CreateThread(nullptr, 0, dismissBoxes, nullptr, 0, nullptr);
        BITMAPINFOHEADER info;
        unsigned char* pixels = loadBitmap("large-file.bmp", &info);
        InterlockedExchange(&readerDone, 1);
        WaitForSingleObject(watch, INFINITE);
        CloseHandle(watch);
        CHECK(pixels != nullptr);
        if (pixels) {
            char row[9];
            std::snprintf(row, sizeof row, "%02X%02X%02X%02X", pixels[0], pixels[1], pixels[2],
                          pixels[3]);
            CHECK_EQ(std::string(row), std::string("0A141E00"));
            CHECK_EQ(info.biSizeImage, 4ul);
            ::operator delete(pixels);
        }
        DeleteFileW(path.c_str());
    }
}
