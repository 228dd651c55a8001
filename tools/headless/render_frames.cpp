// The frame renderer: the program's own initScene, reshape, display and idle,
// run in a headless desktop GL context (frameApi says why), each frame saved
// as a PNG. The README's animation and the tour's pictures of the cube come
// from here, so they show what the program draws, angle for angle.
//
// Usage:
//   render-frames spin <folder> <frames> <passes>
//       frame-000.png and on, 300 x 300: frame i after i x <passes> idle passes
//   render-frames faces <folder>
//       face-front.png and the other five, each face seen head-on
//   render-frames lighting <folder>
//       lit.png, then unlit.png after "Toggle Lighting", at one pose
//   render-frames passes <out.png> <count>
//       <count> successive idle passes, side by side
//   render-frames matrices <width> <height>
//       prints the projection and view matrices of that window
//   render-frames icon <folder> <size>...
//       icon-<size>.png for each size: the lit cube of lit.png, size x size,
//       on a transparent background, for the desktop's menu
//   render-frames icon-pixels <out.h> <size>...
//       the same icons as the header the Linux program's window icon is
//       built from
//
// Like the program, it reads vemi.bmp from its own folder.
#include "app/commands.h"
#include "platform/gles.h"
#include "scene/scene.h"
#include "tools/headless/headless_context.h"
#include "tools/pictures/png_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The toolkit's default window, which the program opens.
static const int windowWidth = 300;
static const int windowHeight = 300;

// Workaround for Mesa 22.3.6: its OpenGL ES 1.1 context does not clamp the
// lit colour to [0, 1] before GL_MODULATE multiplies it by the texture, as
// fixed-function GL does. Measured on llvmpipe and softpipe alike: a grey
// texel of 128 lit to 1.6 (the scene's ambient 0.8 x 0.8, the global 0.2 x
// 0.8 and the diffuse 1 x 0.8, square on) comes out 205 instead of 128.
// OpenGL ES 1.1 has no call that asks for the clamp. The program itself
// draws through Mesa's desktop GL, which clamps, so the frames are drawn
// through a desktop compatibility context: the scene's ES 1.x calls work in
// it unchanged, glvnd sending them to whichever context is current, and the
// frames match the program's window.
static const HeadlessApi frameApi = HeadlessApi::desktopCompatibility;

// One scene a run: made by startScene, ended by main.
static HeadlessContext gles;

// display ends its frame through the toolkit; a pbuffer has no front buffer
// to swap to, and reading the pixels back waits for the frame to be drawn.
void glutSwapBuffers() {}

// idle asks the toolkit for the next frame; here the caller draws it.
void glutPostRedisplay() {}

// The scene set up in a width x height pbuffer as main sets it up in its
// window: initScene, then the reshape the toolkit sends for the window's
// size. False once the reason has been shown.
static bool startScene(int width, int height)
{
    std::string error;
    if (!createHeadlessContext(width, height, gles, error, frameApi)) {
        std::fprintf(stderr, "render-frames: %s\n", error.c_str());
        return false;
    }
    if (!initScene())
        return false;
    reshape(width, height);
    return true;
}

// Draws the frame of the current angles and reads it back. GL gives the
// bottom row first and PNG wants the top row first, so the rows are turned
// round on the way.
static RgbPicture drawFrame(int width, int height)
{
    display();
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    RgbPicture picture;
    picture.width = width;
    picture.height = height;
    picture.rgb.reserve(static_cast<size_t>(width) * height * 3);
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                picture.rgb.push_back(rgba[(static_cast<size_t>(y) * width + x) * 4 + c]);
    return picture;
}

template <typename Picture> static bool save(const std::string& path, const Picture& picture)
{
    if (writePng(path, picture))
        return true;
    std::fprintf(stderr, "render-frames: cannot write %s\n", path.c_str());
    return false;
}

static void runIdle(int passes)
{
    for (int pass = 0; pass < passes; ++pass)
        idle();
}

static bool spin(const std::string& folder, int frames, int passesPerFrame)
{
    if (!startScene(windowWidth, windowHeight))
        return false;
    for (int frame = 0; frame < frames; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%03d.png", frame);
        if (!save(folder + name, drawFrame(windowWidth, windowHeight)))
            return false;
        runIdle(passesPerFrame);
    }
    return true;
}

struct FaceView {
    const char* name;
    float xrot, yrot;
};

// The turns that bring each face square to the eye: about Y for the four
// faces round the sides, about X for the top and the bottom. The spin itself
// never stops at these, so they are set rather than stepped.
static const FaceView faceViews[] = {
    {"front", 0.0f, 0.0f},   {"back", 0.0f, 180.0f}, {"left", 0.0f, 90.0f},
    {"right", 0.0f, 270.0f}, {"top", 90.0f, 0.0f},   {"bottom", 270.0f, 0.0f},
};

static bool faces(const std::string& folder)
{
    const int size = 160;
    if (!startScene(size, size))
        return false;
    for (const FaceView& view : faceViews) {
        xrot = view.xrot;
        yrot = view.yrot;
        if (!save(folder + "/face-" + view.name + ".png", drawFrame(size, size)))
            return false;
    }
    return true;
}

// Fifteen passes turn the cube to 30 degrees about X and 45 about Y, where
// three faces show: one of each tint.
static const int lightingPosePasses = 15;

static bool lighting(const std::string& folder)
{
    if (!startScene(windowWidth, windowHeight))
        return false;
    runIdle(lightingPosePasses);
    if (!save(folder + "/lit.png", drawFrame(windowWidth, windowHeight)))
        return false;
    menuCommand(menuToggleLighting);
    return save(folder + "/unlit.png", drawFrame(windowWidth, windowHeight));
}

// The frames one after another, one idle pass apart, with a grey gap between.
static bool passes(const std::string& path, int count)
{
    const int tile = 120, gap = 4;
    if (!startScene(tile, tile))
        return false;
    RgbPicture strip;
    strip.width = count * tile + (count - 1) * gap;
    strip.height = tile;
    strip.rgb.assign(static_cast<size_t>(strip.width) * strip.height * 3, 0x60);
    for (int pass = 0; pass < count; ++pass) {
        const RgbPicture frame = drawFrame(tile, tile);
        const int left = pass * (tile + gap);
        for (int y = 0; y < tile; ++y)
            std::memcpy(&strip.rgb[(static_cast<size_t>(y) * strip.width + left) * 3],
                        &frame.rgb[static_cast<size_t>(y) * tile * 3], tile * 3);
        idle();
    }
    return save(path, strip);
}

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
            const uint8_t* p = &canvas.rgb[(static_cast<size_t>(y) * canvas.width + x) * 3];
            if (p[0] || p[1] || p[2]) {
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
                    const uint8_t* p = &canvas.rgb[(static_cast<size_t>(y) * canvas.width + x) * 3];
                    if (!p[0] && !p[1] && !p[2])
                        continue;
                    const double weight = (std::min(x0 + step, x + 1.0) - std::max(x0, double(x))) *
                                          (std::min(y0 + step, y + 1.0) - std::max(y0, double(y)));
                    for (int c = 0; c < 3; ++c)
                        sum[c] += weight * p[c];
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
    if (!startScene(iconCanvas, iconCanvas))
        return {};
    runIdle(lightingPosePasses);
    const RgbPicture canvas = drawFrame(iconCanvas, iconCanvas);
    const IconSquare square = iconSquare(canvas);
    // An image black all over leaves nothing to tell the cube by.
    if (square.side == 0.0) {
        std::fprintf(stderr, "render-frames: the cube shows no lit pixel to make an icon of\n");
        return {};
    }
    std::vector<RgbaPicture> drawn;
    for (int size : sizes)
        drawn.push_back(iconOf(canvas, square, size));
    return drawn;
}

static bool icons(const std::string& folder, const std::vector<int>& sizes)
{
    const std::vector<RgbaPicture> drawn = drawIcons(sizes);
    if (drawn.empty())
        return false;
    for (const RgbaPicture& icon : drawn)
        if (!save(folder + "/icon-" + std::to_string(icon.width) + ".png", icon))
            return false;
    return true;
}

// The icons as the Linux program carries them for its window's
// _NET_WM_ICON: a C++ header of one table, each icon's width and height,
// then its pixels as ARGB words, not premultiplied, the top row first.
static bool iconPixels(const std::string& path, const std::vector<int>& sizes)
{
    const std::vector<RgbaPicture> drawn = drawIcons(sizes);
    if (drawn.empty())
        return false;
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "render-frames: cannot write %s\n", path.c_str());
        return false;
    }
    std::fprintf(out, "// The window's icon for _NET_WM_ICON, drawn as the package's icons are:\n"
                      "// for each size its width, its height, then its pixels as ARGB, top\n"
                      "// row first. Made by scripts/figures (render-frames icon-pixels); the\n"
                      "// end-to-end tests check that it is what the renderer draws.\n"
                      "// Xlib takes a property of 32-bit items as longs, whatever their size.\n"
                      "#pragma once\n\n"
                      "static const unsigned long windowIconPixels[] = {\n");
    for (const RgbaPicture& icon : drawn) {
        std::fprintf(out, "    %d, %d,", icon.width, icon.height);
        for (size_t pixel = 0; pixel * 4 < icon.rgba.size(); ++pixel) {
            const uint8_t* p = &icon.rgba[pixel * 4];
            const uint32_t argb = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 |
                                  uint32_t(p[1]) << 8 | p[2];
            std::fprintf(out, "%s0x%08x,", pixel % 8 == 0 ? "\n    " : " ",
                         static_cast<unsigned>(argb));
        }
        std::fprintf(out, "\n");
    }
    std::fprintf(out, "};\n");
    return std::fclose(out) == 0;
}

// Rows of the matrix as a person writes it; GL keeps it by columns.
static void printMatrix(const GLfloat m[16])
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            std::printf("%14.9g", static_cast<double>(m[column * 4 + row]));
        std::printf("\n");
    }
}

// What reshape leaves on the projection stack, through perspective, and what
// display leaves on the model-view stack, through lookAt: with both angles 0
// its two turns are the identity, so that is the view alone.
static bool matrices(int width, int height)
{
    if (!startScene(width, height))
        return false;
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    std::printf("projection, from reshape(%d, %d):\n", width, height);
    printMatrix(m);
    display();
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    std::printf("view, from display at both angles 0:\n");
    printMatrix(m);
    return true;
}

// A whole number from 1 to limit, or 0 when text is not one.
static int count(const char* text, int limit)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *text && !*end && value >= 1 && value <= limit ? static_cast<int>(value) : 0;
}

static int usage()
{
    std::fprintf(stderr, "usage: render-frames spin <folder> <frames> <passes>\n"
                         "       render-frames faces <folder>\n"
                         "       render-frames lighting <folder>\n"
                         "       render-frames passes <out.png> <count>\n"
                         "       render-frames matrices <width> <height>\n"
                         "       render-frames icon <folder> <size>...\n"
                         "       render-frames icon-pixels <out.h> <size>...\n");
    return 2;
}

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    bool done;
    if (command == "spin" && argc == 5 && count(argv[3], 1000) && count(argv[4], 360))
        done = spin(argv[2], count(argv[3], 1000), count(argv[4], 360));
    else if (command == "faces" && argc == 3)
        done = faces(argv[2]);
    else if (command == "lighting" && argc == 3)
        done = lighting(argv[2]);
    else if (command == "passes" && argc == 4 && count(argv[3], 16))
        done = passes(argv[2], count(argv[3], 16));
    else if (command == "matrices" && argc == 4 && count(argv[2], 4096) && count(argv[3], 4096))
        done = matrices(count(argv[2], 4096), count(argv[3], 4096));
    else if ((command == "icon" || command == "icon-pixels") && argc >= 4) {
        std::vector<int> sizes;
        for (int arg = 3; arg < argc; ++arg) {
            if (!count(argv[arg], iconCanvas / 4))
                return usage();
            sizes.push_back(count(argv[arg], iconCanvas / 4));
        }
        done = command == "icon" ? icons(argv[2], sizes) : iconPixels(argv[2], sizes);
    } else
        return usage();
    destroyHeadlessContext(gles);
    return done ? 0 : 1;
}
