// The program's own initScene, reshape, display and idle, run in a headless
// desktop GL context (frameApi says why), for the tools that draw its frames.
#include "tools/frames/scene_frames.h"

#include "platform/gles.h"
#include "scene/scene.h"
#include "tools/frames/headless_context.h"

#include <cstdlib>
#include <vector>

// Workaround for Mesa 22.3.6, whose OpenGL ES 1.1 does not clamp the lit
// colour before the texture multiplies it, as fixed-function GL does: the
// frames are drawn through a desktop compatibility context, as the program
// draws, so that they match its window
// (docs/platforms.md#mesas-opengl-es-11-and-the-lit-colour).
static const HeadlessApi frameApi = HeadlessApi::desktopCompatibility;

// One scene a run: made by startScene, ended by endScene.
static HeadlessContext gles;

// display ends its frame through the toolkit; a pbuffer has no front buffer
// to swap to, and reading the pixels back waits for the frame to be drawn.
void glutSwapBuffers() {}

// idle asks the toolkit for the next frame; here the caller draws it.
void glutPostRedisplay() {}

bool startScene(const char* tool, int width, int height)
{
    std::string error;
    if (!createHeadlessContext(width, height, gles, error, frameApi)) {
        std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
        return false;
    }
    if (!initScene())
        return false;
    reshape(width, height);
    return true;
}

void endScene()
{
    destroyHeadlessContext(gles);
}

// GL gives the bottom row first and PNG wants the top row first, so the rows
// are turned round on the way.
RgbPicture drawFrame(int width, int height)
{
    display();
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    RgbPicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.reserve(static_cast<size_t>(width) * height);
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            picture.pixels.push_back({p[0], p[1], p[2]});
        }
    return picture;
}

void runIdle(int passes)
{
    for (int pass = 0; pass < passes; ++pass)
        idle();
}

int wholeNumber(const char* text, int limit)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *text && !*end && value >= 1 && value <= limit ? static_cast<int>(value) : 0;
}
