// A scene set up in a headless OpenGL ES 1.1 context, as the program sets it
// up in its window: a bitmap beside the executable, initScene, reshape.
#pragma once

#include "tests/support/box.h"
#include "tests/support/gles_context.h"
#include "tools/assets/bmp_writer.h"

#include <gtest/gtest.h>
#include <vector>

class SceneTest : public testing::Test {
protected:
    // Writes "vemi.bmp" from image, makes a width x height context and sets
    // the scene up in it, at both angles 0.
    void setUpScene(int width, int height, const RgbPicture& image);
    // The same with a uniform image of one grey level.
    void setUpScene(int width, int height, uint8_t grey = 255);
    void TearDown() override;

    // Draws one frame and reads it back.
    std::vector<Pixel> drawFrame();
    // The same with the cube first turned to xrot and yrot degrees.
    std::vector<Pixel> drawFrameAt(float xrot, float yrot);

    int width = 0;
    int height = 0;
};

// The smallest box holding every pixel that is not black.
Box litBox(const std::vector<Pixel>& pixels, int width, int height);

bool isBlack(const Pixel& p);
