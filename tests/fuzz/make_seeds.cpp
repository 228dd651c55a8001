// Writes the fuzzer's seed corpus: the rows of the reader's table of fixture
// files, under their names.
//
// Usage: make-seeds <folder>
#include "tests/support/bitmap_cases.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// Encodes the rows of the valid table, then those of the refused one, each into a .bmp file named
// after its row. The first failed write ends the run with exit code 1 and leaves the earlier seeds
// in place, while a wrong argument count gives 2.
static bool writeSeed(const std::string& folder, const char* name,
                      const std::vector<uint8_t>& bytes)
{
    if (writeFile(folder + "/" + name + ".bmp", bytes))
        return true;
    std::fprintf(stderr, "make-seeds: cannot write %s.bmp in %s\n", name, folder.c_str());
    return false;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-seeds <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    // Passing error keeps a failure from throwing; a folder that could not be made shows up at the
    // first write.
    std::filesystem::create_directories(folder, error);

    for (const ValidBitmap& row : validBitmaps())
        if (!writeSeed(folder, row.name, encode(row)))
            return 1;
    for (const RefusedBitmap& row : refusedBitmaps())
        if (!writeSeed(folder, row.name, encode(row)))
            return 1;
    std::printf("make-seeds: %zu seeds in %s\n", validBitmaps().size() + refusedBitmaps().size(),
                folder.c_str());
    return 0;
}
