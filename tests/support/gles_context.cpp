// The pixel tests' context: one at a time, made for a test and ended with it,
// of the kind sceneApi finds the machine's Mesa makes.
#include "tests/support/gles_context.h"

#include "tools/frames/headless_context.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

static HeadlessContext context;

void createGlesContext(int width, int height)
{
    std::string error;
    ASSERT_TRUE(createHeadlessContext(width, height, context, error, sceneApi())) << error;
}

void destroyGlesContext()
{
    destroyHeadlessContext(context);
}

std::vector<Pixel> readSurface(int width, int height)
{
    std::vector<Pixel> pixels(static_cast<size_t>(width) * height);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
