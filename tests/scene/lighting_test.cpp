// The one light on every face, read back from a real OpenGL ES 1.1 context:
// each face brought square on is as bright as the front, and a face turned far
// from the light, where nothing saturates, as bright as the lighting equation
// says.
#include "scene/scene.h"

#include "tests/scene/face_turns.h"
#include "tests/support/scene_fixture.h"

#include <cmath>
#include <cstdlib>

namespace {

bool isWhite(const Pixel& p)
{
    return p.r == 255 && p.g == 255 && p.b == 255;
}

class SquareOnTest : public SceneTest, public testing::WithParamInterface<FaceTurn> {};

// The light shines down the eye's line of sight, so a face square on to the
// eye is lit head-on: a face whose normal pointed anywhere but out of the
// cube would come out dimmer than the front.
TEST_P(SquareOnTest, FaceIsAsBrightAsTheFront)
{
    setUpScene(240, 320);
    const Pixel centre = drawFrame()[static_cast<size_t>(height / 2) * width + width / 2];
    ASSERT_TRUE(isWhite(centre)) << int(centre.r);

    xrot = GetParam().xrot;
    yrot = GetParam().yrot;
    const std::vector<Pixel> frame = drawFrame();
    size_t lit = 0;
    for (const Pixel& p : frame) {
        if (isBlack(p))
            continue;
        ++lit;
        ASSERT_TRUE(p == centre) << int(p.r) << " " << int(p.g) << " " << int(p.b);
    }
    // The face fills about a third of the window's width.
    EXPECT_GT(lit, frame.size() / 20);
}

INSTANTIATE_TEST_SUITE_P(Faces, SquareOnTest, testing::ValuesIn(faceTurns),
                         testing::PrintToStringParamName());

struct SteepCase : NamedCase {
    float xrot, yrot;
    double degreesFromTheLight; // of the one face that is not near square on
};

class SteepFaceTest : public SceneTest, public testing::WithParamInterface<SteepCase> {};

// GL's lighting equation for this scene, on a white texture: the scene's
// ambient (GL's default 0.2) and the light's (0.8), each times the
// material's ambient (0.8), plus the cosine of the angle from the light
// times the light's diffuse (GL's default 1) and the material's (GL's
// default 0.8). Within about 75 degrees of square on the sum passes 1 and
// saturates; only further round does every term show.
TEST_P(SteepFaceTest, HasTheBrightnessOfTheLightingEquation)
{
    const SteepCase c = GetParam();
    setUpScene(240, 320);
    xrot = c.xrot;
    yrot = c.yrot;
    const std::vector<Pixel> frame = drawFrame();

    const double ambient = 0.2 * 0.8 + 0.8 * 0.8;
    const double diffuse = 1.0 * 0.8 * std::cos(c.degreesFromTheLight * M_PI / 180.0);
    const double expected = 255.0 * (ambient + diffuse);
    // A row whose face saturated would tell white from white.
    ASSERT_LT(expected, 250.0);

    // The other face shown is within 12 degrees of square on, so saturated;
    // every pixel that is neither white nor black belongs to the steep face.
    size_t steep = 0;
    for (const Pixel& p : frame) {
        if (isBlack(p) || isWhite(p))
            continue;
        ++steep;
        ASSERT_TRUE(p.r == p.g && p.g == p.b) << int(p.r) << " " << int(p.g) << " " << int(p.b);
        ASSERT_NEAR(p.r, expected, 2.0);
    }
    // Even at 80 degrees the face is a strip a few pixels wide.
    EXPECT_GT(steep, 50u);
}

// The eye, 3 units from the centre, sees a face only while it is within
// about 80 degrees of square on: each face here is as steep as it can be and
// still be seen.
INSTANTIATE_TEST_SUITE_P(Turns, SteepFaceTest,
                         testing::Values(SteepCase{{"FrontFacingRight78"}, 0.0f, 78.0f, 78.0},
                                         SteepCase{{"BackFacingLeft79"}, 0.0f, 101.0f, 79.0},
                                         SteepCase{{"TopFacingDown80"}, 170.0f, 0.0f, 80.0}),
                         testing::PrintToStringParamName());

} // namespace
