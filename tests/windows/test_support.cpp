// The Windows test cases' shared helpers.
#include "tests/windows/test_support.h"

#include "tests/windows/check.h"
#include "tools/assets/bmp_writer.h"

#include <windows.h>

#include <cstdio>

std::wstring driverFolder()
{
    std::wstring path(32768, L'\0');
    // The returned length cuts off the unused tail; a failed call returns 0 and leaves the path
    // empty.
    path.resize(GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size())));
    return path.substr(0, path.rfind(L'\\') + 1);
}

std::wstring fromCodePage(const std::string& bytes)
{
    return widen(CP_ACP, bytes);
}

std::string toCodePage(const std::wstring& text)
{
    const std::string bytes = narrow(CP_ACP, text);
    // A character the page replaced, say with '?', does not survive the way back.
    return fromCodePage(bytes) == text ? bytes : std::string();
}

bool writeBytes(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first so that it happens even after a short write; it also flushes, so a late
    // write error counts.
    return std::fclose(file) == 0 && written;
}

const char testBitmapFirstPixel[] = "302010";

std::vector<uint8_t> testBitmap()
{
    const Rgb bottomLeft = {0x30, 0x20, 0x10};
    const Rgb other = {0xC0, 0xB0, 0xA0};
    // With rows four wide, index 4 starts the second, bottom row.
    return encodeBmp(
        RgbPicture{4, 2, {other, other, other, other, bottomLeft, other, other, other}});
}
