// What a Linux desktop asks of the program's window on a real X server: a
// class its desktop entry names, the window sized for the screen's scale,
// and no error box left on the screen by a program killed under it.
#include "tests/e2e/error_box.h"
#include "tests/e2e/program_fixture.h"

#include <signal.h>

#include <filesystem>
#include <fstream>

// The desktop entry's StartupWMClass, which docks match windows by.
static std::string startupWmClass()
{
    std::ifstream entry(DESKTOP_ENTRY);
    const std::string key = "StartupWMClass=";
    for (std::string line; std::getline(entry, line);)
        if (line.rfind(key, 0) == 0)
            return line.substr(key.size());
    return "";
}

using LinuxWindow = ProgramTest;

// Docks and task bars read the class when the window is mapped, so it must
// be there by the time the window is.
TEST_F(LinuxWindow, ClassIsTheDesktopEntrysStartupWmClass)
{
    ASSERT_NO_FATAL_FAILURE(startWindowManager());
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const auto names = windowClass(display, window);
    ASSERT_TRUE(names) << "the window has no WM_CLASS";
    EXPECT_EQ(names->first, "texture-mapping");
    EXPECT_EQ(names->second, startupWmClass());
    EXPECT_FALSE(startupWmClass().empty()) << "the desktop entry names no class";
}

// Killed while its box waits for the user, the program must take the box
// with it, whichever process of it draws the box.
TEST_F(LinuxWindow, KilledUnderItsErrorBoxLeavesNoBox)
{
    for (const int signal : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        const std::string copy = workFolder + "/" + programName();
        std::filesystem::copy_file(builtProgram(), copy,
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_NO_FATAL_FAILURE(launchProgram({}, copy));
        ASSERT_TRUE(settledErrorBox(display)) << "no error box";
        ASSERT_EQ(kill(program.pid, signal), 0);
        waitForExit(program, exitTimeout);
        EXPECT_TRUE(waitUntil([&] { return mappedTopLevelWindows(display, "Error").empty(); },
                              windowTimeout))
            << "the box outlives the program";
    }
}

struct ScaleCase {
    const char* name;
    const char* resources;
    std::vector<std::string> args;
    int side;
};

void PrintTo(const ScaleCase& scale, std::ostream* out)
{
    *out << scale.name;
}

class ScreenScale : public ProgramTest, public testing::WithParamInterface<ScaleCase> {
protected:
    // Room for the largest window a scale of 2 asks for.
    ScreenScale()
    {
        screenWidth = 1280;
        screenHeight = 1024;
    }
};

// The desktop writes Xft.dpi to the screen's resources before programs
// start; the window's size is read once it is mapped.
TEST_P(ScreenScale, SizesTheWindowByXftDpi)
{
    setScreenResources(display, GetParam().resources);
    ASSERT_NO_FATAL_FAILURE(startProgram(GetParam().args));
    const std::optional<Geometry> geometry = windowGeometry(display, window);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, GetParam().side);
    EXPECT_EQ(geometry->height, GetParam().side);
}

// Desktops offer scales in quarter steps; 192 is KDE Plasma's and GNOME's
// dpi for a scale of 2. Whatever cannot be a desktop's scale leaves the
// toolkit's 300.
INSTANTIATE_TEST_SUITE_P(
    Dpis, ScreenScale,
    testing::Values(ScaleCase{"Dpi192", "Xft.dpi: 192\n", {}, 600},
                    ScaleCase{"Dpi144", "Xft.dpi: 144\n", {}, 450},
                    ScaleCase{"Dpi120", "Xft.dpi: 120\n", {}, 375},
                    ScaleCase{"Dpi96", "Xft.dpi: 96\n", {}, 300},
                    ScaleCase{"Dpi100RoundsToAScaleOfOne", "Xft.dpi: 100\n", {}, 300},
                    ScaleCase{"NoDpi", "Xft.antialias: 1\n", {}, 300},
                    ScaleCase{"ZeroDpi", "Xft.dpi: 0\n", {}, 300},
                    ScaleCase{"NegativeDpi", "Xft.dpi: -192\n", {}, 300},
                    ScaleCase{"DpiNotANumber", "Xft.dpi: large\n", {}, 300},
                    ScaleCase{"AbsurdDpi", "Xft.dpi: 10000\n", {}, 300},
                    // A scale of 4 on this screen would not fit.
                    ScaleCase{"DpiLargerThanTheScreen", "Xft.dpi: 384\n", {}, 300},
                    ScaleCase{"GeometryWins", "Xft.dpi: 192\n", {"-geometry", "400x400"}, 400}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });
