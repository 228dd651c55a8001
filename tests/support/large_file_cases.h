// The files past what a 32-bit long or size_t can count, which the reader
// must read like a small one, natively and under Wine: a one-pixel bitmap
// whose row lies at pixelOffset in a file of fileSize bytes. The gaps are
// holes in sparse files, so they take no room on disk.
#pragma once

#include "tests/support/bmp_fields.h"
#include "tests/support/named_case.h"

#include <cstdint>

inline constexpr uint64_t gibibyte = uint64_t{1} << 30;

struct LargeFileCase : NamedCase {
    uint64_t pixelOffset; // where the one row of pixels starts
    uint64_t fileSize;
};

inline const LargeFileCase largeFileCases[] = {
    {{"PixelsThenMoreThanFourGibibytes"}, headersEnd, 5 * gibibyte},
    {{"PixelsPastTwoGibibytes"}, 2 * gibibyte + gibibyte / 2, 2 * gibibyte + gibibyte / 2 + 4},
};
