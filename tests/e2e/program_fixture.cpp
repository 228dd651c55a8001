// The end-to-end fixture. Whatever a test leaves running is ended here, and
// a failing test shows what the program printed.
#include "tests/e2e/program_fixture.h"

#include "tests/e2e/error_box.h"
#include "tools/looks/cube_shots.h"
#include "tools/looks/shot_measures.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>

// Runs the program on an X server started afresh for each test, and offers the steps and checks
// the tests share. launchProgram only starts the process; startProgram also waits for the main
// window and stores it in window, which the shot, drawing and pointer methods read, so they need
// startProgram first. The error box check needs launchProgram alone, as it finds the boxes by
// itself.
const char* const mainTitle = "17 - Texture Mapping";
const Timeout windowTimeout = std::chrono::seconds(30);
const Timeout exitTimeout = std::chrono::seconds(15);

void ProgramTest::SetUp()
{
    XServerTest::SetUp();
    // The screen size and server options are read here, so a derived fixture must set them in its
    // constructor.
    startServer(screenWidth, screenHeight, 24, serverOptions);
}

void ProgramTest::TearDown()
{
    // Both children are ended before the base class's own tear-down.
    endChild(program, "The program");
    stopChild(windowManager);
    XServerTest::TearDown();
}

std::string ProgramTest::builtProgram()
{
    return TEXTURE_MAPPING_PROGRAM;
}

std::string ProgramTest::programName()
{
    return std::filesystem::path(builtProgram()).filename().string();
}

void ProgramTest::launchProgram(const std::vector<std::string>& args, const std::string& path)
{
    // A failed ASSERT leaves only this method, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
    // to stop as well.
    ASSERT_TRUE(launch(program, path, args, server.display, workFolder + "/program.log"))
        << "cannot run " << path;
}

void ProgramTest::startProgram(const std::vector<std::string>& args)
{
    ASSERT_NO_FATAL_FAILURE(launchProgram(args));
    const std::optional<Window> found = waitForWindow(display, mainTitle, windowTimeout);
    ASSERT_TRUE(found) << "no window titled \"" << mainTitle << "\": " << startUpState();
    window = *found;
}

std::string ProgramTest::startUpState()
{
    // The checks go from the earliest failure to the latest: ended, no window, never mapped,
    // mapped but not found. An exit code that is not known reads as -1.
    if (!isRunning(program))
        return "the program ended with " + std::to_string(program.exitCode.value_or(-1));
    const std::vector<Window> titled = windowsTitled(display, mainTitle);
    if (titled.empty())
        return "the program runs and has made no window";
    const bool mapped =
        std::any_of(titled.begin(), titled.end(), [&](Window w) { return isMapped(display, w); });
    return mapped ? "the program's window is mapped, but not where the driver looks"
                  : "the program runs, and its window was never mapped";
}

void ProgramTest::startWindowManager()
{
    // The leading :: picks the driver's function; the plain name would find this member.
    ASSERT_TRUE(::startWindowManager(windowManager, server.display, workFolder + "/openbox.log"))
        << "openbox did not take the screen over:\n"
        << childOutput(windowManager);
}

RgbPicture ProgramTest::windowShot()
{
    return screenshot(display, window);
}

RgbPicture ProgramTest::cubeShot()
{
    return ::cubeShot(display, window, windowTimeout);
}

bool ProgramTest::keepsDrawing()
{
    return ::keepsDrawing(display, window, windowTimeout);
}

void ProgramTest::movePointerIntoWindow(int x, int y)
{
    // x and y count from the window's corner: 10, 20 in a window at 100, 50 points at 110, 70 on
    // the screen. The position is read at each call, so a moved window is followed.
    const std::optional<Geometry> geometry = windowGeometry(display, window);
    ASSERT_TRUE(geometry);
    movePointer(display, geometry->x + x, geometry->y + y);
}

void ProgramTest::expectLitShippedImageOnTheCube()
{
    for (int frame = 0; frame < 5; ++frame) {
        const RgbPicture shot = cubeShot();
        const std::vector<Rgb> cube = foregroundPixels(shot);
        // Too few cube pixels end the check here, before shares are taken of them.
        ASSERT_GT(cube.size(), 5000u) << "frame " << frame;
        EXPECT_TRUE(looksLit(shot)) << "frame " << frame;
        EXPECT_GT(nearWhiteShare(cube), 0.06) << "frame " << frame;
        for (const HueRange& hue : cornerHues)
            EXPECT_GT(hueShare(cube, hue.from, hue.to), 0.02) << hue.corner << ", frame " << frame;
    }
}

void ProgramTest::expectTwoErrorBoxesThenExitWithOne(BoxMaker maker)
{
    const auto first = settledErrorBox(display);
    ASSERT_TRUE(first) << "no error box";
    EXPECT_TRUE(madeBy(display, first->first, maker)) << "the first box is not " << maker;
    EXPECT_EQ(mappedTopLevelWindows(display, mainTitle).size(), 1u)
        << "the window comes before the box";
    EXPECT_TRUE(isRunning(program)) << "the box waits for the user";

    ASSERT_NO_FATAL_FAILURE(pressOk(display, first->first));
    // The second box may reuse the first one's window, but not its text.
    const auto second = settledErrorBox(display, first->second);
    ASSERT_TRUE(second) << "no second error box";
    EXPECT_TRUE(madeBy(display, second->first, maker)) << "the second box is not " << maker;
    EXPECT_TRUE(isRunning(program));
    // "Can't Find Bitmap" first, then the longer "Error loading textures".
    EXPECT_GT(errorBoxTextWidth(second->second), errorBoxTextWidth(first->second) + 10);

    ASSERT_NO_FATAL_FAILURE(pressOk(display, second->first));
    EXPECT_EQ(waitForExit(program, exitTimeout), 1);
}
