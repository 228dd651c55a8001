// The user's commands on the real scene in an OpenGL ES 1.1 context: the
// menu's values, the keys, and the tint the faces take with lighting off.
#include "app/commands.h"

#include "scene/scene.h"
#include "tests/support/named_case.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/toolkit_double.h"

#include "platform/gles.h"

namespace {

class CommandsTest : public SceneTest {
protected:
    void SetUp() override
    {
        // The context's driver runs threads, which fork-style death tests
        // must not copy half-way.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        setUpScene(120, 160, 128);
    }
};

TEST_F(CommandsTest, ToggleLightingFlipsItAndTwiceRestoresIt)
{
    ASSERT_TRUE(glIsEnabled(GL_LIGHTING));
    menuCommand(menuToggleLighting);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    menuCommand(menuToggleLighting);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(postRedisplayCalls, 0);
}

class UnknownMenuValueTest : public CommandsTest, public testing::WithParamInterface<int> {};

TEST_P(UnknownMenuValueTest, ChangesNothing)
{
    const std::vector<Pixel> before = drawFrame();
    menuCommand(GetParam());
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(drawFrame() == before);
    EXPECT_EQ(postRedisplayCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(Values, UnknownMenuValueTest, testing::Values(0, 3, -1));

TEST_F(CommandsTest, QuitEndsTheProcessWithZero)
{
    EXPECT_EXIT(menuCommand(menuQuit), testing::ExitedWithCode(0), "");
}

TEST_F(CommandsTest, UpKeyEndsTheProcessWithZero)
{
    EXPECT_EXIT(specialKeys(GLUT_KEY_UP, 10, 20), testing::ExitedWithCode(0), "");
}

class OtherKeyTest : public CommandsTest, public testing::WithParamInterface<int> {};

TEST_P(OtherKeyTest, ChangesNothing)
{
    const std::vector<Pixel> before = drawFrameAt(20.0f, 30.0f);
    specialKeys(GetParam(), 0, 0);
    EXPECT_EQ(xrot, 20.0f);
    EXPECT_EQ(yrot, 30.0f);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(drawFrame() == before);
    EXPECT_EQ(postRedisplayCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, OtherKeyTest,
                         testing::Values(GLUT_KEY_LEFT, GLUT_KEY_RIGHT, GLUT_KEY_DOWN, GLUT_KEY_F1,
                                         GLUT_KEY_F2, GLUT_KEY_F3, GLUT_KEY_F4, GLUT_KEY_F5,
                                         GLUT_KEY_F6, GLUT_KEY_F7, GLUT_KEY_F8, GLUT_KEY_F9,
                                         GLUT_KEY_F10, GLUT_KEY_F11, GLUT_KEY_F12, GLUT_KEY_HOME,
                                         GLUT_KEY_END, GLUT_KEY_PAGE_UP, GLUT_KEY_PAGE_DOWN,
                                         GLUT_KEY_INSERT));

// Its own case type, as each table of turns in these tests has one: what a
// turn must show differs from table to table.
struct TintCase : NamedCase {
    float xrot, yrot;
    Pixel tint;
};

class TintTest : public CommandsTest, public testing::WithParamInterface<TintCase> {};

TEST_P(TintTest, UnlitFacesTakeTheirPairsColourTimesTheTexture)
{
    const TintCase c = GetParam();
    menuCommand(menuToggleLighting);
    const std::vector<Pixel> frame = drawFrameAt(c.xrot, c.yrot);
    // The texture is mid grey, so each face shows half its colour.
    const Pixel centre = frame[static_cast<size_t>(height / 2) * width + width / 2];
    EXPECT_NEAR(centre.r, c.tint.r, 1);
    EXPECT_NEAR(centre.g, c.tint.g, 1);
    EXPECT_NEAR(centre.b, c.tint.b, 1);
}

// Each turn brings one face square to the eye.
INSTANTIATE_TEST_SUITE_P(Faces, TintTest,
                         testing::Values(TintCase{{"Front"}, 0.0f, 0.0f, {128, 0, 0, 255}},
                                         TintCase{{"Back"}, 0.0f, 180.0f, {128, 0, 0, 255}},
                                         TintCase{{"Left"}, 0.0f, 90.0f, {0, 128, 0, 255}},
                                         TintCase{{"Right"}, 0.0f, 270.0f, {0, 128, 0, 255}},
                                         TintCase{{"Top"}, 90.0f, 0.0f, {0, 0, 128, 255}},
                                         TintCase{{"Bottom"}, 270.0f, 0.0f, {0, 0, 128, 255}}),
                         testing::PrintToStringParamName());

TEST_F(CommandsTest, LitFacesIgnoreTheirColours)
{
    // Colour tracking is off, so the same grey shows whatever the face.
    const std::vector<Pixel> front = drawFrame();
    const Pixel centre = front[static_cast<size_t>(height / 2) * width + width / 2];
    EXPECT_EQ(centre.r, centre.g);
    EXPECT_EQ(centre.g, centre.b);
    EXPECT_GT(centre.r, 100);
}

} // namespace
