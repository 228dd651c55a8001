// Where the header fields lie in the files the BMP writer makes, for the
// tests that change or check them, natively and under Wine.
#pragma once

enum BmpFieldOffset {
    bfOffBits = 10,
    biSize = 14,
    biWidth = 18,
    biHeight = 22,
    biBitCount = 28,
    biCompression = 30,
    biSizeImage = 34,
    headersEnd = 54,
};
