// The image on each of the six faces, read back from a real OpenGL ES 1.1
// context with the face square on: the whole image, turned as the cube's
// texture coordinates place it.
#include "scene/scene.h"

#include "tests/scene/face_turns.h"
#include "tests/support/fixtures.h"
#include "tests/support/scene_fixture.h"

#include <cmath>
#include <string>

namespace {

// The image's pure colours, read channel by channel against half: lit square
// on, a face is at or past full light, and a light clamped to full and one
// left unclamped show them alike.
bool shows(const Pixel& p, const Rgb& c)
{
    return (p.r > 127) == (c.r > 127) && (p.g > 127) == (c.g > 127) && (p.b > 127) == (c.b > 127);
}

// Linear filtering blends each texel's neighbours into it, across the
// quadrants' borders and, since the texture repeats, across the image's
// edges; points within two texels of either show no one quadrant.
bool nearAnEdge(double c)
{
    const double margin = 2.0 / quadrantImageSide;
    return c < margin || std::abs(c - 0.5) < margin || c > 1.0 - margin;
}

class FaceImageTest : public SceneTest, public testing::WithParamInterface<FaceTurn> {};

TEST_P(FaceImageTest, ShowsTheWholeImageTurnedAsItsCoordinatesPlaceIt)
{
    const FaceTurn turn = GetParam();
    setUpScene(240, 320, quadrantImage());
    const std::vector<Pixel> frame = drawFrameAt(turn.xrot, turn.yrot);
    const Box face = litBox(frame, width, height);
    ASSERT_LT(face.left, face.right);
    ASSERT_LT(face.bottom, face.top);

    // Square on, the face lies at one depth, so the image spans it evenly:
    // each pixel's place on the face, turned back by the image's turn, is
    // the point of the image it shows.
    const double across = face.right + 1 - face.left, up = face.top + 1 - face.bottom;
    const QuadrantColours& colours = quadrantColours;
    int checked = 0, wrong = 0;
    std::string first;
    for (int y = face.bottom; y <= face.top; ++y) {
        for (int x = face.left; x <= face.right; ++x) {
            double s = (x + 0.5 - face.left) / across, t = (y + 0.5 - face.bottom) / up;
            for (int k = 0; k < turn.imageQuarterTurns; ++k) {
                const double u = s;
                s = t;
                t = 1.0 - u;
            }
            if (nearAnEdge(s) || nearAnEdge(t))
                continue;
            ++checked;
            const Rgb& expected = t < 0.5 ? (s < 0.5 ? colours.bottomLeft : colours.bottomRight)
                                          : (s < 0.5 ? colours.topLeft : colours.topRight);
            const Pixel p = frame[static_cast<size_t>(y) * width + x];
            if (shows(p, expected))
                continue;
            if (wrong++ == 0)
                first = std::to_string(x) + ", " + std::to_string(y) + " shows " +
                        std::to_string(p.r) + " " + std::to_string(p.g) + " " +
                        std::to_string(p.b) + " for the image's (" + std::to_string(s) + ", " +
                        std::to_string(t) + ")";
        }
    }
    EXPECT_EQ(wrong, 0) << "the first at " << first;
    // The margins leave most of the face to check.
    EXPECT_GT(checked, across * up / 2);
}

INSTANTIATE_TEST_SUITE_P(Faces, FaceImageTest, testing::ValuesIn(faceTurns),
                         testing::PrintToStringParamName());

} // namespace
