// The Windows test cases' shared helpers.
#include "tests/windows/test_support.h"

#include "tools/assets/bmp_writer.h"

#include <windows.h>

#include <cstdio>

std::wstring driverFolder()
{
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size())));
    return path.substr(0, path.rfind(L'\\') + 1);
}

std::wstring fromCodePage(const std::string& bytes)
{
    const int length = static_cast<int>(bytes.size());
    const int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
    std::wstring text(static_cast<size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, &text[0], size);
    return text;
}

std::string toCodePage(const std::wstring& text)
{
    const int length = static_cast<int>(text.size());
    const int size =
        WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_ACP, 0, text.data(), length, &bytes[0], size, nullptr, nullptr);
    return fromCodePage(bytes) == text ? bytes : std::string();
}

bool writeBytes(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

const char testBitmapFirstPixel[] = "302010";

std::vector<uint8_t> testBitmap()
{
    const Rgb bottomLeft = {0x30, 0x20, 0x10};
    const Rgb other = {0xC0, 0xB0, 0xA0};
    return encodeBmp(4, 2, {bottomLeft, other, other, other, other, other, other, other});
}
