// The frame renderer: the program's own initScene, reshape, display and idle,
// run headless (tools/frames/scene_frames.h), each frame saved as a PNG.
// The README's animation and the tour's pictures of the cube come from here,
// so they show what the program draws, angle for angle.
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
//
// Like the program, it reads vemi.bmp from its own folder.
#include "app/commands.h"
#include "platform/gles.h"
#include "scene/scene.h"
#include "tools/frames/scene_frames.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

static const char tool[] = "render-frames";

static bool spin(const std::string& folder, int frames, int passesPerFrame)
{
    if (!startScene(tool, windowWidth, windowHeight))
        return false;
    for (int frame = 0; frame < frames; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%03d.png", frame);
        if (!savePicture(tool, folder + name, drawFrame(windowWidth, windowHeight)))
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
    if (!startScene(tool, size, size))
        return false;
    for (const FaceView& view : faceViews) {
        xrot = view.xrot;
        yrot = view.yrot;
        if (!savePicture(tool, folder + "/face-" + view.name + ".png", drawFrame(size, size)))
            return false;
    }
    return true;
}

static bool lighting(const std::string& folder)
{
    if (!startScene(tool, windowWidth, windowHeight))
        return false;
    runIdle(lightingPosePasses);
    if (!savePicture(tool, folder + "/lit.png", drawFrame(windowWidth, windowHeight)))
        return false;
    menuCommand(menuToggleLighting);
    return savePicture(tool, folder + "/unlit.png", drawFrame(windowWidth, windowHeight));
}

// The frames one after another, one idle pass apart, with a grey gap between.
static bool passes(const std::string& path, int count)
{
    const int tile = 120, gap = 4;
    if (!startScene(tool, tile, tile))
        return false;
    RgbPicture strip;
    strip.width = count * tile + (count - 1) * gap;
    strip.height = tile;
    strip.pixels.assign(static_cast<size_t>(strip.width) * strip.height, Rgb{0x60, 0x60, 0x60});
    for (int pass = 0; pass < count; ++pass) {
        const RgbPicture frame = drawFrame(tile, tile);
        const int left = pass * (tile + gap);
        for (int y = 0; y < tile; ++y) {
            const auto row = frame.pixels.begin() + static_cast<ptrdiff_t>(y) * tile;
            std::copy(row, row + tile,
                      strip.pixels.begin() + static_cast<ptrdiff_t>(y) * strip.width + left);
        }
        idle();
    }
    return savePicture(tool, path, strip);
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
    if (!startScene(tool, width, height))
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

static int usage()
{
    std::fprintf(stderr, "usage: render-frames spin <folder> <frames> <passes>\n"
                         "       render-frames faces <folder>\n"
                         "       render-frames lighting <folder>\n"
                         "       render-frames passes <out.png> <count>\n"
                         "       render-frames matrices <width> <height>\n");
    return 2;
}

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    bool done;
    if (command == "spin" && argc == 5 && wholeNumber(argv[3], 1000) && wholeNumber(argv[4], 360))
        done = spin(argv[2], wholeNumber(argv[3], 1000), wholeNumber(argv[4], 360));
    else if (command == "faces" && argc == 3)
        done = faces(argv[2]);
    else if (command == "lighting" && argc == 3)
        done = lighting(argv[2]);
    else if (command == "passes" && argc == 4 && wholeNumber(argv[3], 16))
        done = passes(argv[2], wholeNumber(argv[3], 16));
    else if (command == "matrices" && argc == 4 && wholeNumber(argv[2], 4096) &&
             wholeNumber(argv[3], 4096))
        done = matrices(wholeNumber(argv[2], 4096), wholeNumber(argv[3], 4096));
    else
        return usage();
    endScene();
    return done ? 0 : 1;
}
