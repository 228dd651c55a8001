// The frame renderer run as scripts/figures runs it. Its first frame must be
// the program's first: the front face square on, of the size the projection
// gives, with the image upright, checked as the pixel tests check the scene,
// and lit as the program lights it, the light clamped to full before the
// texture is applied; otherwise every picture made from it would mislead.
// Without the image it must say why and save nothing.
#include "tests/support/fixtures.h"
#include "tests/tools/tool_run.h"
#include "tools/assets/bmp_writer.h"
#include "tools/pictures/png_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// A frame as the renderer saved it, read with x and y from the bottom-left
// corner, as GL counts them.
struct Frame : RgbPicture {
    const Rgb& fromBottom(int x, int y) const
    {
        return at(x, height - 1 - y);
    }
    bool isBlack(int x, int y) const
    {
        return fromBottom(x, y) == Rgb{0, 0, 0};
    }
};

Box litBox(const Frame& frame)
{
    Box box = {frame.width, frame.height, -1, -1};
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (!frame.isBlack(x, y)) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.bottom = std::min(box.bottom, y);
                box.top = std::max(box.top, y);
            }
    return box;
}

class RenderFramesTest : public ToolRun {
protected:
    // Runs a copy of the renderer beside image, 64 x 64, which it reads as
    // the program's, and gives the first frame it saves.
    void renderFirstFrame(const RgbPicture& image, Frame& frame)
    {
        const std::string copy = copyOf(RENDER_FRAMES);
        ASSERT_TRUE(writeFile(workFolder + "/vemi.bmp", encodeBmp(image)));
        ASSERT_EQ(run(copy, "spin '" + workFolder + "' 1 1"), 0) << errors();
        ASSERT_TRUE(readPng(workFolder + "/frame-000.png", frame));
        ASSERT_EQ(frame.width, 300);
        ASSERT_EQ(frame.height, 300);
    }
};

TEST_F(RenderFramesTest, FirstFrameIsTheFrontFaceUpright)
{
    Frame frame;
    ASSERT_NO_FATAL_FAILURE(renderFirstFrame(quadrantImage(), frame));

    // The front face lies 2.5 units from the eye and is 1 unit across: under
    // a 45 degree field of view, cot(22.5) * 0.5 / 2.5 of the half height.
    const double halfSide = (1.0 + std::sqrt(2.0)) * 0.2 * frame.height / 2.0;
    const double centre = frame.width / 2.0;
    const Box face = litBox(frame);
    EXPECT_NEAR(face.left, std::ceil(centre - halfSide - 0.5), 1);
    EXPECT_NEAR(face.right, std::floor(centre + halfSide - 0.5), 1);
    EXPECT_NEAR(face.bottom, std::ceil(centre - halfSide - 0.5), 1);
    EXPECT_NEAR(face.top, std::floor(centre + halfSide - 0.5), 1);

    // Each quarter of the face shows its own quadrant: a face turned,
    // mirrored or saved upside down does not.
    const int quarterX = (face.right - face.left) / 4, quarterY = (face.top - face.bottom) / 4;
    const QuadrantColours& colours = quadrantColours;
    EXPECT_TRUE(frame.fromBottom(face.left + quarterX, face.bottom + quarterY) ==
                colours.bottomLeft);
    EXPECT_TRUE(frame.fromBottom(face.right - quarterX, face.bottom + quarterY) ==
                colours.bottomRight);
    EXPECT_TRUE(frame.fromBottom(face.left + quarterX, face.top - quarterY) == colours.topLeft);
    EXPECT_TRUE(frame.fromBottom(face.right - quarterX, face.top - quarterY) == colours.topRight);

    // Vertex 0, the face's bottom-left corner, carries the first texel. The
    // repeat wrap blends the opposite edges into it, so magenta leads only.
    const Rgb& first = frame.fromBottom(face.left, face.bottom);
    EXPECT_GT(first.r, 200);
    EXPECT_GT(first.b, first.g);
}

TEST_F(RenderFramesTest, LitFrontFaceShowsTheImageAsItIs)
{
    // Square on, the front face gets 0.16 + 0.64 of ambient light and 0.8 of
    // diffuse: 1.6, which GL clamps to 1 before multiplying by the texture.
    // Unclamped, as Mesa's OpenGL ES 1.1 leaves it, mid-grey comes out 205.
    const uint8_t grey = 128;
    Frame frame;
    ASSERT_NO_FATAL_FAILURE(renderFirstFrame(filledPicture(64, 64, {grey, grey, grey}), frame));
    const Box face = litBox(frame);
    ASSERT_LT(face.left, face.right);
    ASSERT_LT(face.bottom, face.top);
    // Every pixel of the face, so that one lit wrongly anywhere shows.
    int unlike = 0;
    std::string first;
    for (int y = face.bottom; y <= face.top; ++y)
        for (int x = face.left; x <= face.right; ++x) {
            const Rgb& p = frame.fromBottom(x, y);
            if (std::abs(p.r - grey) <= 1 && std::abs(p.g - grey) <= 1 && std::abs(p.b - grey) <= 1)
                continue;
            if (unlike == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                        std::to_string(p.r) + " " + std::to_string(p.g) + " " + std::to_string(p.b);
            ++unlike;
        }
    EXPECT_EQ(unlike, 0) << "face pixels unlike the image's grey " << int(grey) << ", the first "
                         << first;
}

TEST_F(RenderFramesTest, WithoutTheImageSavesNothingAndSaysWhy)
{
    // A copy of the renderer in a folder without the bitmap.
    const std::string copy = copyOf(RENDER_FRAMES);
    std::filesystem::create_directory(workFolder + "/frames");
    EXPECT_EQ(run(copy, "spin '" + workFolder + "/frames' 1 1"), 1);
    EXPECT_TRUE(std::filesystem::is_empty(workFolder + "/frames"));
    const std::string said = errors();
    const size_t reader = said.find("Can't Find Bitmap");
    const size_t scene = said.find("Error loading textures");
    EXPECT_NE(reader, std::string::npos) << said;
    EXPECT_NE(scene, std::string::npos) << said;
    EXPECT_LT(reader, scene) << said;
}

} // namespace
