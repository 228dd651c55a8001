// The texture on a real X server: the shipped image on the cube, the two
// error boxes when it is missing, and the one box when GL refuses it.
#include "tests/e2e/picture.h"
#include "tests/e2e/program_fixture.h"
#include "tools/bmp_writer.h"

#include <X11/keysym.h>

#include <filesystem>

using Texture = ProgramTest;

struct HueCase {
    const char* corner;
    float from, to;
};

// The image's corner colours as they come out on the turning cube, each
// face showing the whole image; blends between them stay out of the ranges.
static const HueCase cornerHues[] = {
    {"red", 345.0f, 15.0f},
    {"gold", 35.0f, 60.0f},
    {"teal", 140.0f, 180.0f},
    {"violet", 255.0f, 300.0f},
};

// Whatever angle the cube has turned to, lit faces show the white arrow and
// all four corner colours: a cube left untextured is flat white or grey, and
// an image of other colours lacks some of the hues.
TEST_F(Texture, ShippedImageShowsOnTheCube)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    for (int frame = 0; frame < 5; ++frame) {
        const std::vector<Pixel> cube = foregroundPixels(cubeShot());
        ASSERT_GT(cube.size(), 5000u) << "frame " << frame;
        EXPECT_GT(nearWhiteShare(cube), 0.06) << "frame " << frame;
        for (const HueCase& hue : cornerHues)
            EXPECT_GT(hueShare(cube, hue.from, hue.to), 0.02) << hue.corner << ", frame " << frame;
    }
}

// The text line lies in the box's upper part, above the button.
static int textWidth(const Image& box)
{
    return inkWidth(box, 0, box.height * 2 / 5);
}

// Waits for the one "Error" box to show its text, settled, in a picture
// other than unlike; gives its window and that picture. The text matters:
// a box just mapped shows its plain background until SDL draws.
static std::optional<std::pair<Window, Image>> settledErrorBox(Display* display,
                                                               const Image& unlike = {})
{
    std::optional<std::pair<Window, Image>> box;
    Image previous;
    waitUntil(
        [&] {
            const std::vector<Window> boxes = mappedTopLevelWindows(display, "Error");
            if (boxes.size() != 1)
                return false;
            const Image image = boxShot(display, boxes[0]);
            const bool settled = !image.pixels.empty() && image == previous &&
                                 textWidth(image) > 0 && image != unlike;
            previous = image;
            if (settled)
                box = std::make_pair(boxes[0], image);
            return settled;
        },
        windowTimeout);
    return box;
}

// SDL's box takes Return for its only button; without a window manager the
// keyboard goes to the window under the pointer.
static void pressOk(Display* display, Window box)
{
    const std::optional<Geometry> geometry = windowGeometry(display, box);
    ASSERT_TRUE(geometry);
    movePointer(display, geometry->x + geometry->width / 2, geometry->y + geometry->height / 2);
    pressKey(display, XK_Return);
}

TEST_F(Texture, MissingBitmapShowsTwoErrorBoxesThenExitsWithOne)
{
    // A copy of the program in a folder without the bitmap.
    const std::string copy = workFolder + "/" + programName();
    std::filesystem::copy_file(builtProgram(), copy);
    ASSERT_NO_FATAL_FAILURE(launchProgram({}, copy));

    const auto first = settledErrorBox(display);
    ASSERT_TRUE(first) << "no error box";
    EXPECT_EQ(mappedTopLevelWindows(display, mainTitle).size(), 1u)
        << "the window comes before the box";
    EXPECT_TRUE(isRunning(program)) << "the box waits for the user";

    ASSERT_NO_FATAL_FAILURE(pressOk(display, first->first));
    // The second box may reuse the first one's window, but not its text.
    const auto second = settledErrorBox(display, first->second);
    ASSERT_TRUE(second) << "no second error box";
    EXPECT_TRUE(isRunning(program));
    // "Can't Find Bitmap" first, then the longer "Error loading textures".
    EXPECT_GT(textWidth(second->second), textWidth(first->second) + 10);

    ASSERT_NO_FATAL_FAILURE(pressOk(display, second->first));
    EXPECT_EQ(waitForExit(program, exitTimeout), 1);
}

TEST_F(Texture, ImageGlRefusesShowsOneErrorBoxThenExitsWithOne)
{
    // A well-formed bitmap one texel wider than the server's GL can hold,
    // beside a copy of the program.
    const std::optional<int> limit = glMaxTextureSize(display);
    ASSERT_TRUE(limit) << "no GL on " << server.display;
    const int width = *limit + 1;
    const std::string copy = workFolder + "/" + programName();
    std::filesystem::copy_file(builtProgram(), copy);
    ASSERT_TRUE(writeFile(workFolder + "/vemi.bmp",
                          encodeBmp(width, 1, std::vector<Rgb>(width, Rgb{200, 100, 50}))));
    ASSERT_NO_FATAL_FAILURE(launchProgram({}, copy));

    const auto box = settledErrorBox(display);
    ASSERT_TRUE(box) << "no error box";
    EXPECT_TRUE(isRunning(program)) << "the box waits for the user";
    ASSERT_NO_FATAL_FAILURE(pressOk(display, box->first));
    EXPECT_EQ(waitForExit(program, exitTimeout), 1);
}
