// What the Windows test cases share: where the driver lies, the fixture
// bitmap, and the ANSI code page conversions the program itself relies on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The driver's own folder, with its trailing backslash, found without the
// platform layer under test.
std::wstring driverFolder();

// The bytes of a narrow string, read in the ANSI code page.
std::wstring fromCodePage(const std::string& bytes);
// The text in the ANSI code page; empty when the page cannot hold it.
std::string toCodePage(const std::wstring& text);

bool writeBytes(const std::wstring& path, const std::vector<uint8_t>& bytes);

// A 4x2 bitmap whose bottom-left pixel reads back from the reader, red
// first, as these hex digits; its other pixels differ from it.
std::vector<uint8_t> testBitmap();
extern const char testBitmapFirstPixel[];

// The one case that must be started from a folder whose path is longer than
// MAX_PATH, which ctest does (long_folder_test.cpp).
void folderLongerThanMaxPath();

// The reader on sparse files past 2 GiB (large_file_test.cpp).
void bitmapPast2Gib();
