// The BMP layout written here: a 14-byte file header, a 40-byte information
// header, then the rows, each padded to a multiple of 4 bytes.
#include "tools/assets/bmp_writer.h"

#include <cstdio>

// Turns a picture in memory into the bytes of a 24-bit BMP and saves them. encodeBmp settles the
// row order, then appends header fields and pixels to one vector, so the order of its calls is the
// file's layout. The little-endian helpers split values by shifting, whatever the host's byte
// order. writeFile knows nothing of the format.
static void putLe16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Low half first: 54 goes out as 36 00 00 00 in hex.
static void putLe32(std::vector<uint8_t>& out, uint32_t value)
{
    putLe16(out, value & 0xFFFF);
    putLe16(out, value >> 16);
}

std::vector<Rgb> bottomUpRows(const RgbPicture& picture)
{
    std::vector<Rgb> rows;
    rows.reserve(picture.pixels.size());
    for (int y = picture.height - 1; y >= 0; --y)
        for (int x = 0; x < picture.width; ++x)
            rows.push_back(picture.at(x, y));
    return rows;
}

std::vector<uint8_t> encodeBmp(const RgbPicture& picture, RowOrder order)
{
    const int width = picture.width, height = picture.height;
    const std::vector<Rgb> pixels =
        order == RowOrder::bottomUp ? bottomUpRows(picture) : picture.pixels;
    const uint32_t headersSize = 14 + 40;
    // Rounds up to a multiple of 4: width 5 gives 15 bytes, stored as 16, while width 4 stays at
    // 12.
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * static_cast<uint32_t>(height);

    std::vector<uint8_t> out;
    out.reserve(headersSize + imageSize);
    out.push_back('B');
    out.push_back('M');
    putLe32(out, headersSize + imageSize); // bfSize
    putLe32(out, 0);                       // bfReserved1, bfReserved2
    putLe32(out, headersSize);             // bfOffBits

    putLe32(out, 40); // biSize
    putLe32(out, static_cast<uint32_t>(width));
    // The cast keeps the sign's bit pattern: a top-down height of 2 is stored as FFFFFFFE in hex,
    // which reads back as -2.
    putLe32(out, static_cast<uint32_t>(order == RowOrder::topDown ? -height : height));
    putLe16(out, 1);  // biPlanes
    putLe16(out, 24); // biBitCount
    putLe32(out, 0);  // biCompression: BI_RGB
    putLe32(out, imageSize);
    putLe32(out, 2835); // biXPelsPerMeter: 72 dots per inch
    putLe32(out, 2835); // biYPelsPerMeter
    putLe32(out, 0);    // biClrUsed
    putLe32(out, 0);    // biClrImportant

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb& p = pixels[static_cast<size_t>(y) * width + x];
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
        }
        // Width 5 gets one zero byte, width 4 none.
        for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so the file is closed even after a short write; it also flushes buffered
    // bytes, so it can fail when fwrite did not.
    return std::fclose(file) == 0 && written;
}
