/*
 * Draws the scene in a real GL context and reads its pixels back. setUpScene must come first: it
 * writes the bitmap and makes the context before initScene, and stores the size that drawFrame
 * later reads back. The angles and call counters outlive a test, so each set-up resets them.
 */
#include "tests/support/scene_fixture.h"

#include "scene/scene.h"
#include "tests/support/fixtures.h"
#include "tests/support/toolkit_double.h"

void SceneTest::setUpScene(int w, int h, const RgbPicture& image)
{
    width = w;
    height = h;
    writeFixture("vemi.bmp", encodeBmp(image));
    createGlesContext(width, height);
    xrot = 0.0f;
    yrot = 0.0f;
    swapBuffersCalls = 0;
    postRedisplayCalls = 0;
    // On failure this returns before reshape, though the calling test runs on.
    ASSERT_TRUE(initScene());
    reshape(width, height);
}

void SceneTest::setUpScene(int w, int h, uint8_t grey)
{
    setUpScene(w, h, filledPicture(4, 4, Rgb{grey, grey, grey}));
}

void SceneTest::TearDown()
{
    destroyGlesContext();
    removeFixture("vemi.bmp");
}

std::vector<Pixel> SceneTest::drawFrame()
{
    display();
    return readSurface(width, height);
}

std::vector<Pixel> SceneTest::drawFrameAt(float x, float y)
{
    xrot = x;
    yrot = y;
    return drawFrame();
}

bool isBlack(const Pixel& p)
{
    return p.r == 0 && p.g == 0 && p.b == 0;
}

Box litBox(const std::vector<Pixel>& pixels, int width, int height)
{
    // Starts inside out, so the first lit pixel sets all four sides; an all-black 64 x 64 frame
    // keeps left 64 and right -1.
    Box box = {width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (isBlack(pixels[static_cast<size_t>(y) * width + x]))
                continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.bottom = std::min(box.bottom, y);
            box.top = std::max(box.top, y);
        }
    }
    return box;
}
