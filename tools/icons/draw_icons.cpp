// The icon builder: the lit cube of the frame renderer's lit.png, drawn
// headless (tools/frames/scene_frames.h) and made into the program's icons,
// for the Debian package's hicolor icons, the Windows program's .ico and the
// Linux window's own icon.
//
// Usage:
//   draw-icons png <folder> <size>...
//       icon-<size>.png for each size: the cube, size x size, on a
//       transparent background, for the desktop's menu
//   draw-icons window-pixels <out.h> <size>...
//       the same icons as the header the Linux program's window icon is
//       built from
//
// Like the program, it reads vemi.bmp from its own folder.
#include "tools/frames/scene_frames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

static const char tool[] = "draw-icons";

// Icons are drawn once on a canvas this large and averaged down, so that even
// the largest icon takes several canvas pixels to each of its own and the
// cube's edges come out smooth.
static const int iconCanvas = 2048;
// The share of the icon's side left clear on each edge, as icon themes
// leave it.
static const double iconMargin = 1.0 / 16;

// The square of the canvas an icon shows, in canvas pixels from the top-left.
struct IconSquare {
    double left, top, side;
};

// The square round the cube's lit pixels, the background being pure black,
// with the margin added; of side 0 when no pixel is lit.
static IconSquare iconSquare(const RgbPicture& canvas)
{
    int left = canvas.width, right = -1, top = canvas.height, bottom = -1;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            const Rgb& p = canvas.at(x, y);
            if (p.r || p.g || p.b) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    if (right < 0)
        return {0.0, 0.0, 0.0};
    const double side = std::max(right + 1 - left, bottom + 1 - top) / (1.0 - 2.0 * iconMargin);
    return {(left + right + 1 - side) / 2.0, (top + bottom + 1 - side) / 2.0, side};
}

// Each icon pixel averages the canvas pixels under it, weighed by how much
// of each it covers. Its opacity is the share covered by the cube, and its
// colour the cube's alone, so that the background's black never darkens an
// edge: the menu's own background shows through there instead.
static RgbaPicture iconOf(const RgbPicture& canvas, const IconSquare& square, int size)
{
    RgbaPicture icon;
    icon.width = icon.height = size;
    icon.rgba.reserve(static_cast<size_t>(size) * size * 4);
    const double step = square.side / size;
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column) {
            const double x0 = square.left + column * step, y0 = square.top + row * step;
            double sum[3] = {0.0, 0.0, 0.0}, covered = 0.0;
            for (int y = std::max(0, static_cast<int>(std::floor(y0)));
                 y < std::min(canvas.height, static_cast<int>(std::ceil(y0 + step))); ++y)
                for (int x = std::max(0, static_cast<int>(std::floor(x0)));
                     x < std::min(canvas.width, static_cast<int>(std::ceil(x0 + step))); ++x) {
                    const Rgb& p = canvas.at(x, y);
                    if (!p.r && !p.g && !p.b)
                        continue;
                    const double weight = (std::min(x0 + step, x + 1.0) - std::max(x0, double(x))) *
                                          (std::min(y0 + step, y + 1.0) - std::max(y0, double(y)));
                    sum[0] += weight * p.r;
                    sum[1] += weight * p.g;
                    sum[2] += weight * p.b;
                    covered += weight;
                }
            for (int c = 0; c < 3; ++c)
                icon.rgba.push_back(
                    covered > 0.0 ? static_cast<uint8_t>(std::lround(sum[c] / covered)) : 0);
            icon.rgba.push_back(static_cast<uint8_t>(std::lround(255.0 * covered / (step * step))));
        }
    return icon;
}

// The icon at each size, or none when the cube cannot be drawn.
static std::vector<RgbaPicture> drawIcons(const std::vector<int>& sizes)
{
    if (!startScene(tool, iconCanvas, iconCanvas))
        return {};
    runIdle(lightingPosePasses);
    const RgbPicture canvas = drawFrame(iconCanvas, iconCanvas);
    const IconSquare square = iconSquare(canvas);
    // An image black all over leaves nothing to tell the cube by.
    if (square.side == 0.0) {
        std::fprintf(stderr, "%s: the cube shows no lit pixel to make an icon of\n", tool);
        return {};
    }
    std::vector<RgbaPicture> drawn;
    for (int size : sizes)
        drawn.push_back(iconOf(canvas, square, size));
    return drawn;
}

static bool pngs(const std::string& folder, const std::vector<int>& sizes)
{
    const std::vector<RgbaPicture> drawn = drawIcons(sizes);
    if (drawn.empty())
        return false;
    for (const RgbaPicture& icon : drawn)
        if (!savePicture(tool, folder + "/icon-" + std::to_string(icon.width) + ".png", icon))
            return false;
    return true;
}

// The icons as the Linux program carries them for its window's
// _NET_WM_ICON: a C++ header of one table, each icon's width and height,
// then its pixels as ARGB words, not premultiplied, the top row first.
static bool windowPixels(const std::string& path, const std::vector<int>& sizes)
{
    const std::vector<RgbaPicture> drawn = drawIcons(sizes);
    if (drawn.empty())
        return false;
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", tool, path.c_str());
        return false;
    }
    std::fprintf(out, "// The window's icon for _NET_WM_ICON, drawn as the package's icons are:\n"
                      "// for each size its width, its height, then its pixels as ARGB, top\n"
                      "// row first. Made by scripts/figures (draw-icons window-pixels); the\n"
                      "// end-to-end tests check that it is what the icon builder draws.\n"
                      "// Xlib takes a property of 32-bit items as longs, whatever their size.\n"
                      "// Its rows repeat where the picture's pixels do: it is data.\n"
                      "#pragma once\n\n"
                      "static const unsigned long windowIconPixels[] = {\n");
    for (const RgbaPicture& icon : drawn) {
        std::fprintf(out, "    %d, %d,", icon.width, icon.height);
        for (size_t pixel = 0; pixel * 4 < icon.rgba.size(); ++pixel) {
            const uint8_t* p = &icon.rgba[pixel * 4];
            const uint32_t argb =
                uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            std::fprintf(out, "%s0x%08x,", pixel % 8 == 0 ? "\n    " : " ",
                         static_cast<unsigned>(argb));
        }
        std::fprintf(out, "\n");
    }
    std::fprintf(out, "};\n");
    return std::fclose(out) == 0;
}

static int usage()
{
    std::fprintf(stderr, "usage: draw-icons png <folder> <size>...\n"
                         "       draw-icons window-pixels <out.h> <size>...\n");
    return 2;
}

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if ((command != "png" && command != "window-pixels") || argc < 4)
        return usage();
    std::vector<int> sizes;
    for (int arg = 3; arg < argc; ++arg) {
        if (!wholeNumber(argv[arg], iconCanvas / 4))
            return usage();
        sizes.push_back(wholeNumber(argv[arg], iconCanvas / 4));
    }
    const bool done = command == "png" ? pngs(argv[2], sizes) : windowPixels(argv[2], sizes);
    endScene();
    return done ? 0 : 1;
}
