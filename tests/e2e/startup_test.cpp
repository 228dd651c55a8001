// Start-up on a real X server: the window, its size, the frames, closing it,
// and a display that cannot be reached.
#include "tests/e2e/program_fixture.h"
#include "tools/looks/shot_measures.h"

#include <signal.h>

using Startup = ProgramTest;

TEST_F(Startup, OpensOneTitledWindowAtTheToolkitsDefaultSize)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    EXPECT_EQ(mappedTopLevelWindows(display, mainTitle).size(), 1u);
    const std::optional<Geometry> geometry = windowGeometry(display, window);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, 300);
    EXPECT_EQ(geometry->height, 300);
}

// Without a depth buffer the culled cube would look no different, and a
// single buffer differs only in flicker, so the visual itself is checked.
TEST_F(Startup, WindowHasADoubleBufferedRgbVisualWithDepth)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const std::optional<GlVisual> visual = glVisualOf(display, window);
    ASSERT_TRUE(visual) << "the window's visual is not a GL one";
    EXPECT_TRUE(visual->rgba);
    EXPECT_TRUE(visual->doubleBuffered);
    EXPECT_GT(visual->depthBits, 0);
}

TEST_F(Startup, KeepsDrawingNewFrames)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    EXPECT_TRUE(keepsDrawing());
    EXPECT_TRUE(isRunning(program));
}

struct SizeCase {
    const char* option;
    int width, height;
};

void PrintTo(const SizeCase& size, std::ostream* out)
{
    *out << size.option;
}

class GeometryOption : public ProgramTest, public testing::WithParamInterface<SizeCase> {};

// A viewport or projection left at the default size would put the cube off
// the window's centre, or off the window.
TEST_P(GeometryOption, SizesTheWindowAndCentresTheCube)
{
    const SizeCase& size = GetParam();
    ASSERT_NO_FATAL_FAILURE(startProgram({"-geometry", size.option}));
    const std::optional<Geometry> geometry = windowGeometry(display, window);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, size.width);
    EXPECT_EQ(geometry->height, size.height);

    const Centre centre = foregroundCentre(cubeShot());
    EXPECT_NEAR(centre.x, 0.5, 0.06);
    EXPECT_NEAR(centre.y, 0.5, 0.06);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GeometryOption,
                         testing::Values(SizeCase{"240x320", 240, 320},
                                         SizeCase{"400x200", 400, 200}),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             return std::string("Size") + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// A loaded machine may hold the window manager back just as the program
// asks for its window: openbox is stopped while the program starts, and let
// go once the program has made its window. The window must then be mapped
// and framed as on any desktop.
TEST_F(Startup, ShowsItsWindowWhenTheWindowManagerIsHeldBackMeanwhile)
{
    ASSERT_NO_FATAL_FAILURE(startWindowManager());
    ASSERT_EQ(kill(windowManager.pid, SIGSTOP), 0);
    ASSERT_NO_FATAL_FAILURE(launchProgram());
    const bool made =
        waitUntil([&] { return !windowsTitled(display, mainTitle).empty(); }, windowTimeout);
    ASSERT_EQ(kill(windowManager.pid, SIGCONT), 0);
    ASSERT_TRUE(made) << startUpState();
    const std::optional<Window> found = waitForWindow(display, mainTitle, windowTimeout);
    ASSERT_TRUE(found) << "no window titled \"" << mainTitle << "\": " << startUpState();
}

// A start with nothing wrong says nothing. Under Wine freeglut took the X
// display's name for a Windows display device's and warned at every start
// that CreateDC had failed.
TEST_F(Startup, SaysNothingWhenNothingIsWrong)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_TRUE(keepsDrawing());
    EXPECT_EQ(childOutput(program), "");
}

TEST_F(Startup, ClosingTheWindowExitsWithZero)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_TRUE(keepsDrawing());
    sendDeleteWindow(display, window);
    EXPECT_EQ(waitForExit(program, exitTimeout), 0);
}

TEST_F(Startup, NoReachableDisplayExitsWithOne)
{
    ASSERT_TRUE(launch(program, builtProgram(), {}, unusedDisplay(), workFolder + "/program.log"));
    EXPECT_EQ(waitForExit(program, exitTimeout), 1);
}
