// The main that the entry adapter calls in the probe program: it writes down
// what reached it, and what the platform layer tells it where it runs, to the
// file named by ENTRY_RECORD, for the test driver to read back; and, given a
// path in ENTRY_NARROW, the narrow form the platform layer makes of it.
#include "platform/executable_folder.h"
#include "platform/windows/narrow_text.h"
#include "texture/bitmap.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

// A result of its own, to show that main's result becomes the exit code.
static const int recordedExitCode = 42;

// Bytes are written as hex, so that the record holds them exactly whatever
// the code page; a null pointer is written as such.
static void recordBytes(FILE* out, const char* key, const char* bytes)
{
    std::fprintf(out, "%s=", key);
    if (!bytes) {
        std::fprintf(out, "null\n");
        return;
    }
    std::fprintf(out, "hex:");
    for (const char* c = bytes; *c; ++c)
        std::fprintf(out, "%02X", static_cast<unsigned char>(*c));
    std::fprintf(out, "\n");
}

// The bitmap goes through the real reader, but only when the file opens: a
// missing one would put up a box that nobody here is waiting to press.
static void recordBitmap(FILE* out, const std::string& folder)
{
    FILE* file = folder.empty() ? nullptr : std::fopen((folder + "vemi.bmp").c_str(), "rb");
    if (!file) {
        std::fprintf(out, "bitmap=unopened\n");
        return;
    }
    std::fclose(file);
    BITMAPINFOHEADER info;
    unsigned char* pixels = loadBitmap("vemi.bmp", &info);
    if (!pixels) {
        std::fprintf(out, "bitmap=refused\n");
        return;
    }
    std::fprintf(out, "bitmap=%dx%d %02X%02X%02X\n", static_cast<int>(info.biWidth),
                 static_cast<int>(info.biHeight), pixels[0], pixels[1], pixels[2]);
    ::operator delete(pixels);
}

int main(int argc, char** argv)
{
    const wchar_t* recordPath = _wgetenv(L"ENTRY_RECORD");
    FILE* out = recordPath ? _wfopen(recordPath, L"wb") : nullptr;
    if (!out)
        return 1;
    std::fprintf(out, "argc=%d\n", argc);
    for (int i = 0; i < argc; ++i)
        recordBytes(out, "argv", argv[i]);
    recordBytes(out, "argvEnd", argv[argc]);
    const std::string folder = executableFolder();
    recordBytes(out, "folder", folder.c_str());
    recordBitmap(out, folder);
    // A path no folder can be made with, which reaches the platform layer
    // only this way (tests/windows/windows_tests.cpp).
    if (const wchar_t* path = _wgetenv(L"ENTRY_NARROW"))
        recordBytes(out, "narrow", narrowText(path).c_str());
    std::fclose(out);
    return recordedExitCode;
}
