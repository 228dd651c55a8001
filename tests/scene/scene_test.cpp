// The scene drawn by a real OpenGL ES 1.1 implementation and read back: the
// front face's size and place as the projection predicts, culling, the
// corners of a turned cube where the two turns put them, the projection a
// zero-width window keeps, and a zero-height window that leaves nothing behind.
#include "scene/scene.h"

#include "tests/support/named_case.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/toolkit_double.h"

#include <GLES/gl.h>
#include <array>
#include <cmath>

namespace {

struct WindowCase : NamedCase {
    int width, height;
};

class FrontFaceTest : public SceneTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(FrontFaceTest, IsACentredSquareOfThePredictedSize)
{
    const WindowCase c = GetParam();
    setUpScene(c.width, c.height);
    const std::vector<Pixel> frame = drawFrame();

    // The front face lies 2.5 units from the eye and is 1 unit across; a
    // 45 degree field of view maps cot(22.5) * 0.5 / 2.5 of the half height
    // to its half side, whatever the window's width.
    const double halfSide = (1.0 + std::sqrt(2.0)) * 0.2 * c.height / 2.0;
    const double first = c.width / 2.0 - halfSide, last = c.width / 2.0 + halfSide;
    const double bottom = c.height / 2.0 - halfSide, top = c.height / 2.0 + halfSide;
    // A pixel is covered when its centre is inside.
    const Box expected = {
        static_cast<int>(std::ceil(first - 0.5)), static_cast<int>(std::ceil(bottom - 0.5)),
        static_cast<int>(std::floor(last - 0.5)), static_cast<int>(std::floor(top - 0.5))};
    const Box box = litBox(frame, width, height);
    EXPECT_NEAR(box.left, expected.left, 1);
    EXPECT_NEAR(box.right, expected.right, 1);
    EXPECT_NEAR(box.bottom, expected.bottom, 1);
    EXPECT_NEAR(box.top, expected.top, 1);

    // Filled throughout: only the front face shows, lit and textured white.
    for (int y = box.bottom; y <= box.top; ++y)
        for (int x = box.left; x <= box.right; ++x)
            ASSERT_FALSE(isBlack(frame[static_cast<size_t>(y) * width + x])) << x << ", " << y;
    EXPECT_EQ(swapBuffersCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, FrontFaceTest,
                         testing::Values(WindowCase{{"Qvga"}, 240, 320},
                                         WindowCase{{"Wide"}, 640, 360},
                                         WindowCase{{"Square"}, 300, 300}),
                         testing::PrintToStringParamName());

// With lighting off and a white texture, each face shows its own colour:
// red front and back, green left and right, blue top and bottom.
enum FaceColour { red = 1, green = 2, blue = 4 };

int coloursShown(const std::vector<Pixel>& frame)
{
    int shown = 0;
    for (const Pixel& p : frame) {
        if (isBlack(p))
            continue;
        if (p.r > 0 && p.g == 0 && p.b == 0)
            shown |= red;
        else if (p.g > 0 && p.r == 0 && p.b == 0)
            shown |= green;
        else if (p.b > 0 && p.r == 0 && p.g == 0)
            shown |= blue;
        else
            ADD_FAILURE() << "mixed colour " << int(p.r) << " " << int(p.g) << " " << int(p.b);
    }
    return shown;
}

struct TurnCase : NamedCase {
    float xrot, yrot;
    int facesShown;
};

// The tests of a turn, which they draw unlit, so that each face pair shows
// its own colour.
class TurnTest : public SceneTest, public testing::WithParamInterface<TurnCase> {
protected:
    std::vector<Pixel> drawUnlitTurn()
    {
        setUpScene(240, 320);
        glDisable(GL_LIGHTING);
        return drawFrameAt(GetParam().xrot, GetParam().yrot);
    }
};

class CullingTest : public TurnTest {};

TEST_P(CullingTest, LeavesExactlyTheFacesTurnedToTheEye)
{
    const TurnCase c = GetParam();
    const std::vector<Pixel> withDepthTest = drawUnlitTurn();
    EXPECT_EQ(coloursShown(withDepthTest), c.facesShown);

    // Without the depth test, a hidden face drawn after a visible one would
    // paint over it; culling alone must give the same picture.
    glDisable(GL_DEPTH_TEST);
    const std::vector<Pixel> cullingAlone = drawFrame();
    EXPECT_TRUE(withDepthTest == cullingAlone);
}

// Positive turns about Y bring the left face round to the eye, and positive
// turns about X the top face.
INSTANTIATE_TEST_SUITE_P(Turns, CullingTest,
                         testing::Values(TurnCase{{"None"}, 0.0f, 0.0f, red},
                                         TurnCase{{"BackToTheEye"}, 0.0f, 180.0f, red},
                                         TurnCase{{"LeftAndFront"}, 0.0f, 40.0f, red | green},
                                         TurnCase{{"RightAndFront"}, 0.0f, 320.0f, red | green},
                                         TurnCase{{"TopAndFront"}, 40.0f, 0.0f, red | blue},
                                         TurnCase{{"ThreeFaces"}, 30.0f, 45.0f, red | green | blue},
                                         TurnCase{{"BottomOnly"}, 270.0f, 0.0f, blue}),
                         testing::PrintToStringParamName());

// The cube's points as the frame's two turns leave them, and where they then
// land in the window, worked out in double precision from what the frame is
// drawn with: the turn about Y first, then the turn about X (so the cube
// turns about Y on its own axis and about X on the screen's), seen from 3
// units out on +z with a 45 degree field of view.
struct Point {
    double x, y, z;
};

Point turned(const Point& p, double xrot, double yrot)
{
    const double a = yrot * M_PI / 180.0, b = xrot * M_PI / 180.0;
    const Point aboutY = {p.x * std::cos(a) + p.z * std::sin(a), p.y,
                          -p.x * std::sin(a) + p.z * std::cos(a)};
    return {aboutY.x, aboutY.y * std::cos(b) - aboutY.z * std::sin(b),
            aboutY.y * std::sin(b) + aboutY.z * std::cos(b)};
}

Point inWindow(const Point& p, int width, int height)
{
    const double focal = 1.0 / std::tan(22.5 * M_PI / 180.0);
    const double depth = 3.0 - p.z;
    return {(focal * height / width * p.x / depth + 1.0) * width / 2.0,
            (focal * p.y / depth + 1.0) * height / 2.0, 0.0};
}

// The faces by the axis their normal lies on, with the colours that light
// off shows: z red, x green, y blue.
struct Face {
    int axis;
    double side;
    FaceColour colour;
};

const Face faces[] = {{2, 0.5, red},   {2, -0.5, red}, {0, -0.5, green},
                      {0, 0.5, green}, {1, 0.5, blue}, {1, -0.5, blue}};

class CornersTest : public TurnTest {};

// Every face the eye sees shows its colour just inside each of its corners,
// where the two turns in their order put them.
TEST_P(CornersTest, LandWhereTheTurnsPutThem)
{
    const TurnCase c = GetParam();
    const std::vector<Pixel> frame = drawUnlitTurn();

    int shown = 0;
    for (const Face& face : faces) {
        double centre[3] = {0.0, 0.0, 0.0};
        centre[face.axis] = face.side;
        const Point middle = turned({centre[0], centre[1], centre[2]}, c.xrot, c.yrot);
        // The centre's direction is the face's normal: the eye sees the face
        // when it lies beyond the face's plane.
        const double eyeBeyondPlane = middle.z * 3.0 - 0.25;
        if (eyeBeyondPlane <= 0.0)
            continue;
        shown |= face.colour;
        const Point mid = inWindow(middle, width, height);
        for (const double u : {-0.5, 0.5}) {
            for (const double v : {-0.5, 0.5}) {
                double corner[3];
                corner[face.axis] = face.side;
                corner[(face.axis + 1) % 3] = u;
                corner[(face.axis + 2) % 3] = v;
                const Point at = inWindow(turned({corner[0], corner[1], corner[2]}, c.xrot, c.yrot),
                                          width, height);
                // Four pixels in from the corner, towards the face's middle.
                const double length = std::hypot(mid.x - at.x, mid.y - at.y);
                const int x = static_cast<int>(std::floor(at.x + 4.0 * (mid.x - at.x) / length));
                const int y = static_cast<int>(std::floor(at.y + 4.0 * (mid.y - at.y) / length));
                const Pixel p = frame[static_cast<size_t>(y) * width + x];
                const int colour = (p.r ? red : 0) | (p.g ? green : 0) | (p.b ? blue : 0);
                EXPECT_EQ(colour, face.colour) << "corner (" << corner[0] << ", " << corner[1]
                                               << ", " << corner[2] << ") at " << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(shown, c.facesShown);
}

// Both angles non-zero, and no face the eye sees is thin enough for four
// pixels to cross it.
INSTANTIATE_TEST_SUITE_P(
    Turns, CornersTest,
    testing::Values(TurnCase{{"ThirtyAndFortyFive"}, 30.0f, 45.0f, red | green | blue},
                    TurnCase{{"TwentyAndOneThirty"}, 20.0f, 130.0f, red | green | blue},
                    TurnCase{{"ThreeHundredAndOneFifty"}, 300.0f, 150.0f, red | green | blue}),
    testing::PrintToStringParamName());

TEST_F(SceneTest, ZeroWidthKeepsTheIdentityProjection)
{
    setUpScene(64, 64);
    reshape(0, 64);
    std::array<GLfloat, 16> projection;
    glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
    const std::array<GLfloat, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(projection, identity);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(SceneTest, ZeroHeightLeavesNothingForTheNextSize)
{
    setUpScene(64, 64);
    const std::vector<Pixel> before = drawFrame();
    reshape(64, 0);
    reshape(0, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    reshape(64, 64);
    EXPECT_TRUE(before == drawFrame());
}

TEST_F(SceneTest, DisplayDrawsTheSameFrameTwice)
{
    setUpScene(120, 160);
    const std::vector<Pixel> first = drawFrameAt(20.0f, 30.0f);
    EXPECT_TRUE(first == drawFrame());
    EXPECT_EQ(swapBuffersCalls, 2);
    EXPECT_EQ(postRedisplayCalls, 0);
}

} // namespace
