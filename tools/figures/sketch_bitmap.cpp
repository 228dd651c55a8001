// Sketches of what the bitmap reader hands GL, drawn from the reader's own
// output: the program's image on its texture axes, and one padded row of a
// small file before and after the reader has turned it into RGB. Both are SVG
// files, the image embedded as a PNG, so that a page shows each one whole.
//
// Usage:
//   sketch-bitmap image <out.svg>
//   sketch-bitmap row <out.svg>
//
// Like the program, it reads vemi.bmp from its own folder; the row's small
// file is written there for the reader too, and removed again.
#include "platform/executable_folder.h"
#include "texture/bitmap.h"
#include "tools/assets/bmp_writer.h"
#include "tools/pictures/png_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

// The reader's rows, bottom first and padded to 4 bytes, as a picture whose
// top row comes first: the image as GL's texture coordinates place it, t
// rising up the page.
static RgbPicture uprightPicture(const unsigned char* pixels, const BITMAPINFOHEADER& info)
{
    const size_t stride = (static_cast<size_t>(info.biWidth) * 3 + 3) & ~static_cast<size_t>(3);
    RgbPicture picture;
    picture.width = info.biWidth;
    picture.height = info.biHeight;
    for (int y = info.biHeight - 1; y >= 0; --y) {
        const unsigned char* row = pixels + static_cast<size_t>(y) * stride;
        for (int x = 0; x < info.biWidth; ++x)
            picture.pixels.push_back({row[x * 3], row[x * 3 + 1], row[x * 3 + 2]});
    }
    return picture;
}

static std::string base64(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        const uint32_t group = uint32_t{bytes[i]} << 16 |
                               (left > 1 ? uint32_t{bytes[i + 1]} << 8 : 0) |
                               (left > 2 ? bytes[i + 2] : 0);
        text += digits[group >> 18 & 63];
        text += digits[group >> 12 & 63];
        text += left > 1 ? digits[group >> 6 & 63] : '=';
        text += left > 2 ? digits[group & 63] : '=';
    }
    return text;
}

static const char* const svgHead =
    R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )";

// An arrow head for the axes and the byte moves.
static const char* const arrowDefinition =
    R"(<defs><marker id="head" viewBox="0 0 8 8" refX="7" refY="4" markerWidth="8" )"
    R"(markerHeight="8" orient="auto"><path d="M0,0 L8,4 L0,8 z" fill="#333"/></marker></defs>)";

static bool writeText(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.close();
    if (file)
        return true;
    std::fprintf(stderr, "sketch-bitmap: cannot write %s\n", path.c_str());
    return false;
}

static bool sketchImage(const std::string& path)
{
    BITMAPINFOHEADER info;
    unsigned char* pixels = loadBitmap("vemi.bmp", &info);
    if (!pixels)
        return false;
    const RgbPicture picture = uprightPicture(pixels, info);
    ::operator delete(pixels);

    // The image at one pixel a texel, its bottom-left corner at (left, bottom).
    const int left = 70, top = 30, size = picture.width, bottom = top + size;
    std::ostringstream svg;
    svg << svgHead << R"(width="400" height=")" << bottom + 64 << R"(" font-family="sans-serif" )"
        << R"(font-size="13" fill="#333">)" << arrowDefinition
        << R"(<rect width="100%" height="100%" fill="#fff"/>)"
        << "<image x=\"" << left << "\" y=\"" << top << "\" width=\"" << size << "\" height=\""
        << size << "\" xlink:href=\"data:image/png;base64," << base64(encodePng(picture)) << "\"/>";
    // The axes, just outside the image's bottom and left edges.
    svg << "<g stroke=\"#333\" stroke-width=\"1.5\" marker-end=\"url(#head)\">"
        << "<line x1=\"" << left << "\" y1=\"" << bottom + 12 << "\" x2=\"" << left + size + 30
        << "\" y2=\"" << bottom + 12 << "\"/>"
        << "<line x1=\"" << left - 12 << "\" y1=\"" << bottom << "\" x2=\"" << left - 12
        << "\" y2=\"" << top - 20 << "\"/></g>";
    svg << "<text x=\"" << left + size + 34 << "\" y=\"" << bottom + 17 << "\">s</text>"
        << "<text x=\"" << left - 4 << "\" y=\"" << top - 10 << "\">t</text>"
        << "<text x=\"" << left + size << "\" y=\"" << bottom + 28
        << "\" text-anchor=\"middle\">1</text>"
        << "<text x=\"" << left - 18 << "\" y=\"" << top + 4 << "\" text-anchor=\"end\">1</text>"
        << "<text x=\"" << left - 18 << "\" y=\"" << bottom + 28
        << "\" text-anchor=\"end\">(0, 0)</text>"
        << "<text x=\"" << left - 60 << "\" y=\"" << bottom + 52
        << "\">(0, 0): the first pixel handed to GL, bottom left</text>";
    svg << "</svg>\n";
    return writeText(path, svg.str());
}

// Three pixels, each of three different bytes, so that each byte can be
// followed from the file to the reader's buffer by its value.
static const std::vector<Rgb> rowPixels = {{200, 40, 30}, {30, 160, 140}, {240, 190, 40}};

static const char* const rowFile = "sketch-bitmap-row.bmp";

enum { cellWidth = 46, cellHeight = 40 };

// One row of cells for the bytes, each tinted and lettered after its channel;
// channels reads "RGB" or "BGR" for the order of the pixel's three bytes.
static void drawCells(std::ostringstream& svg, const unsigned char* bytes, size_t count,
                      size_t pixelBytes, const char* channels, int left, int top)
{
    for (size_t i = 0; i < count; ++i) {
        const bool padding = i >= pixelBytes;
        const char channel = padding ? ' ' : channels[i % 3];
        const char* fill = padding          ? "#e4e4e4"
                           : channel == 'R' ? "#f6c9c4"
                           : channel == 'G' ? "#cbe8cc"
                                            : "#c8daf6";
        const int x = left + static_cast<int>(i) * cellWidth;
        svg << "<rect x=\"" << x << "\" y=\"" << top << "\" width=\"" << cellWidth << "\" height=\""
            << cellHeight << "\" fill=\"" << fill << "\" stroke=\"#666\"/><text x=\""
            << x + cellWidth / 2 << "\" y=\"" << top + 16
            << "\" text-anchor=\"middle\" font-size=\"11\">"
            << (padding ? std::string("pad") : std::string(1, channel)) << "</text><text x=\""
            << x + cellWidth / 2 << "\" y=\"" << top + 33 << "\" text-anchor=\"middle\">"
            << int{bytes[i]} << "</text>";
    }
}

static bool sketchRow(const std::string& path)
{
    const int width = static_cast<int>(rowPixels.size());
    const std::vector<uint8_t> file = encodeBmp(RgbPicture{width, 1, rowPixels});
    const std::string filePath = executableFolder() + rowFile;
    if (!writeFile(filePath, file)) {
        std::fprintf(stderr, "sketch-bitmap: cannot write %s\n", filePath.c_str());
        return false;
    }
    BITMAPINFOHEADER info;
    unsigned char* pixels = loadBitmap(rowFile, &info);
    std::remove(filePath.c_str());
    if (!pixels)
        return false;

    // The row in the file starts where the headers end; the buffer holds the
    // same number of bytes, padding included.
    const size_t headers = file.size() - info.biSizeImage;
    const unsigned char* stored = file.data() + headers;
    const size_t rowBytes = info.biSizeImage, pixelBytes = rowPixels.size() * 3;
    const int left = 150, fileTop = 40, bufferTop = 150;

    std::ostringstream svg;
    svg << svgHead << "width=\"" << left + rowBytes * cellWidth + 20 << "\" height=\""
        << bufferTop + cellHeight + 20 << R"(" font-family="sans-serif" font-size="13" )"
        << R"(fill="#333">)" << arrowDefinition
        << R"(<rect width="100%" height="100%" fill="#fff"/>)";
    for (size_t p = 0; p < rowPixels.size(); ++p) {
        const Rgb& colour = rowPixels[p];
        const int x = left + static_cast<int>(p) * 3 * cellWidth;
        svg << "<rect x=\"" << x + 4 << "\" y=\"" << fileTop - 22 << "\" width=\"14\" height=\"14\""
            << " fill=\"rgb(" << int{colour.r} << "," << int{colour.g} << "," << int{colour.b}
            << ")\" stroke=\"#666\"/><text x=\"" << x + 24 << "\" y=\"" << fileTop - 10
            << "\">pixel " << p << "</text>";
    }
    svg << "<text x=\"" << left + pixelBytes * cellWidth + 4 << "\" y=\"" << fileTop - 10
        << "\">padding</text>";
    svg << "<text x=\"10\" y=\"" << fileTop + 25 << "\">in the file (BGR)</text>"
        << "<text x=\"10\" y=\"" << bufferTop + 25 << "\">handed to GL (RGB)</text>";
    drawCells(svg, stored, rowBytes, pixelBytes, "BGR", left, fileTop);
    drawCells(svg, pixels, rowBytes, pixelBytes, "RGB", left, bufferTop);

    // Each byte of the buffer joined to the byte of the file it came from:
    // the one of the same value in the same pixel.
    svg << "<g stroke=\"#333\" stroke-width=\"1.2\" marker-end=\"url(#head)\">";
    for (size_t i = 0; i < pixelBytes; ++i) {
        const size_t first = i - i % 3;
        for (size_t from = first; from < first + 3; ++from)
            if (stored[from] == pixels[i])
                svg << "<line x1=\"" << left + from * cellWidth + cellWidth / 2 << "\" y1=\""
                    << fileTop + cellHeight + 2 << "\" x2=\""
                    << left + i * cellWidth + cellWidth / 2 << "\" y2=\"" << bufferTop - 3
                    << "\"/>";
    }
    svg << "</g></svg>\n";
    ::operator delete(pixels);
    return writeText(path, svg.str());
}

int main(int argc, char** argv)
{
    const std::string command = argc == 3 ? argv[1] : "";
    if (command == "image")
        return sketchImage(argv[2]) ? 0 : 1;
    if (command == "row")
        return sketchRow(argv[2]) ? 0 : 1;
    std::fprintf(stderr, "usage: sketch-bitmap image <out.svg>\n"
                         "       sketch-bitmap row <out.svg>\n");
    return 2;
}
