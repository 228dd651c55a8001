// The texture stage in a real OpenGL ES 1.1 context: one texture object on
// success and none on failure, the image upright on the front face with
// linear filtering, the two boxes of a failed start-up in their order, and a
// well-formed image GL refuses as a failed start-up too.
#include "texture/texture.h"

#include "scene/scene.h"
#include "tests/support/fixtures.h"
#include "tests/support/message_box_double.h"
#include "tests/support/named_case.h"
#include "tests/support/scene_fixture.h"

// The test program is linked with glGenTextures wrapped, so every call the
// texture stage makes is counted on its way to GL.
static int genTexturesCalls = 0;
extern "C" void __real_glGenTextures(GLsizei n, GLuint* textures);
extern "C" void __wrap_glGenTextures(GLsizei n, GLuint* textures)
{
    ++genTexturesCalls;
    __real_glGenTextures(n, textures);
}

namespace {

bool same(const Pixel& p, const Rgb& c)
{
    return p.r == c.r && p.g == c.g && p.b == c.b;
}

int distanceSquared(const Pixel& p, const Rgb& c)
{
    const int r = p.r - c.r, g = p.g - c.g, b = p.b - c.b;
    return r * r + g * g + b * b;
}

class TextureTest : public SceneTest {
protected:
    void SetUp() override
    {
        shownBoxes.clear();
        genTexturesCalls = 0;
    }
    Pixel at(const std::vector<Pixel>& frame, int x, int y) const
    {
        return frame[static_cast<size_t>(y) * width + x];
    }
};

struct ImageShape : NamedCase {
    int width, height;
};

class UprightTest : public TextureTest, public testing::WithParamInterface<ImageShape> {};

TEST_P(UprightTest, ImageShowsUprightOnTheFrontFace)
{
    const ImageShape shape = GetParam();
    setUpScene(240, 320, quadrantImage(shape.width, shape.height));
    EXPECT_EQ(genTexturesCalls, 1);
    EXPECT_NE(textureName, 0u);
    EXPECT_TRUE(shownBoxes.empty());

    // The front face, lit head-on, saturates to white, so the texture shows
    // unchanged.
    const std::vector<Pixel> frame = drawFrame();
    const Box face = litBox(frame, width, height);
    const int quarterX = (face.right - face.left) / 4, quarterY = (face.top - face.bottom) / 4;
    const QuadrantColours& colours = quadrantColours;
    EXPECT_TRUE(same(at(frame, face.left + quarterX, face.bottom + quarterY), colours.bottomLeft));
    EXPECT_TRUE(
        same(at(frame, face.right - quarterX, face.bottom + quarterY), colours.bottomRight));
    EXPECT_TRUE(same(at(frame, face.left + quarterX, face.top - quarterY), colours.topLeft));
    EXPECT_TRUE(same(at(frame, face.right - quarterX, face.top - quarterY), colours.topRight));

    // Vertex 0, the face's bottom-left corner, carries the first texel. The
    // repeat wrap blends the opposite edges into it, so magenta only leads:
    // of the image's colours it is the one the corner lies nearest.
    const Pixel first = at(frame, face.left, face.bottom);
    const Rgb candidates[] = {colours.corner, colours.bottomLeft, colours.bottomRight,
                              colours.topLeft, colours.topRight};
    const Rgb* nearest = &candidates[0];
    for (const Rgb& c : candidates) {
        if (distanceSquared(first, c) < distanceSquared(first, *nearest))
            nearest = &c;
    }
    EXPECT_EQ(nearest, &candidates[0])
        << int(first.r) << " " << int(first.g) << " " << int(first.b);
}

// An image wider than tall, or taller than wide, has its rows cut apart and
// its quadrants scattered should the width and height change places on the
// way to GL.
INSTANTIATE_TEST_SUITE_P(Shapes, UprightTest,
                         testing::Values(ImageShape{{"Square"}, 64, 64},
                                         ImageShape{{"Wide"}, 64, 32},
                                         ImageShape{{"Tall"}, 32, 64}),
                         testing::PrintToStringParamName());

TEST_F(TextureTest, FilteringIsLinear)
{
    setUpScene(240, 320, quadrantImage());
    GLint minFilter = 0, magFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);

    // Magnified more than twice, the red-green border between the bottom
    // quadrants blends through colours holding both, which nearest
    // filtering would never give.
    const std::vector<Pixel> frame = drawFrame();
    const Box face = litBox(frame, width, height);
    const int y = face.bottom + (face.top - face.bottom) / 4;
    int blended = 0;
    for (int x = face.left; x <= face.right; ++x) {
        const Pixel p = at(frame, x, y);
        if (p.r > 40 && p.g > 40)
            ++blended;
    }
    EXPECT_GE(blended, 1);
}

TEST_F(TextureTest, MissingBitmapShowsBothBoxesAndMakesNoTexture)
{
    removeFixture("vemi.bmp");
    createGlesContext(16, 16);
    EXPECT_FALSE(initScene());
    EXPECT_EQ(shownBoxes,
              (std::vector<std::string>{"Can't Find Bitmap", "Error loading textures"}));
    EXPECT_EQ(genTexturesCalls, 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(TextureTest, RefusedBitmapShowsBothBoxesAndMakesNoTexture)
{
    std::vector<uint8_t> bytes = encodeBmp(filledPicture(4, 4, Rgb{9, 9, 9}));
    patchLe16(bytes, 28, 8); // an 8-bit palette image
    writeFixture("vemi.bmp", bytes);
    createGlesContext(16, 16);
    EXPECT_FALSE(initScene());
    EXPECT_EQ(shownBoxes,
              (std::vector<std::string>{"Incorrect texture type", "Error loading textures"}));
    EXPECT_EQ(genTexturesCalls, 0);
}

// An image one texel past the context's own GL_MAX_TEXTURE_SIZE, on one
// side; the other side is a single texel, so the file stays small.
struct OversizeCase : NamedCase {
    bool tooWide; // or too tall
};

class OversizeTest : public TextureTest, public testing::WithParamInterface<OversizeCase> {};

TEST_P(OversizeTest, RefusedUploadFailsStartUpWithOneBox)
{
    createGlesContext(16, 16);
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    ASSERT_GT(limit, 0);
    const int width = GetParam().tooWide ? limit + 1 : 1;
    const int height = GetParam().tooWide ? 1 : limit + 1;
    writeFixture("vemi.bmp", encodeBmp(filledPicture(width, height, Rgb{9, 9, 9})));

    EXPECT_FALSE(initScene());
    // The reader took the file; GL did not, and that is the stage's own box.
    EXPECT_EQ(shownBoxes, std::vector<std::string>{"Error loading textures"});
    EXPECT_EQ(genTexturesCalls, 1);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

INSTANTIATE_TEST_SUITE_P(Sizes, OversizeTest,
                         testing::Values(OversizeCase{{"OneTexelTooWide"}, true},
                                         OversizeCase{{"OneTexelTooTall"}, false}),
                         testing::PrintToStringParamName());

TEST_F(TextureTest, EarlierGlErrorIsNotBlamedOnTheUpload)
{
    writeFixture("vemi.bmp", encodeBmp(filledPicture(4, 4, Rgb{9, 9, 9})));
    createGlesContext(16, 16);
    glEnable(0x7FFF); // no such capability: GL_INVALID_ENUM, left unread
    EXPECT_TRUE(initScene());
    EXPECT_TRUE(shownBoxes.empty());
}

} // namespace
