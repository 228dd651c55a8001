// What a Linux desktop asks of the program's window on a real X server: a
// class its desktop entry names, the program's own icon, the window sized for
// the screen's scale, an error box on a server without core fonts, and no
// error box left on the screen by a program killed under it.
#include "tests/e2e/error_box.h"
#include "tests/e2e/program_fixture.h"
#include "tools/pictures/png_file.h"

#include <X11/keysym.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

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

// An icon of _NET_WM_ICON: its pixels as ARGB words, top row first.
struct IconImage {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
};

// The property's images by their width; none for a property that does not
// parse as a list of images.
static std::map<int, IconImage> iconImages(const std::vector<unsigned long>& cardinals)
{
    std::map<int, IconImage> images;
    for (size_t at = 0; at + 2 <= cardinals.size();) {
        IconImage image;
        image.width = static_cast<int>(cardinals[at]);
        image.height = static_cast<int>(cardinals[at + 1]);
        const size_t count = static_cast<size_t>(image.width) * image.height;
        if (image.width <= 0 || image.height <= 0 || cardinals.size() - at - 2 < count)
            return {};
        for (size_t pixel = 0; pixel < count; ++pixel)
            image.argb.push_back(static_cast<uint32_t>(cardinals[at + 2 + pixel]));
        at += 2 + count;
        images[image.width] = image;
    }
    return images;
}

// What the icon builder draws as the icon of that size: the package's icon,
// which the window's must be. A cross-build's builder runs through the
// emulator the program runs through.
static std::optional<IconImage> drawnIcon(const std::string& folder, int size)
{
    const std::string command = std::string(PROGRAM_LAUNCHER " '") + ICON_BUILDER + "' png '" +
                                folder + "' " + std::to_string(size) + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return std::nullopt;
    const std::string path = folder + "/icon-" + std::to_string(size) + ".png";
    RgbaPicture drawn;
    if (!readPng(path, drawn))
        return std::nullopt;
    IconImage icon;
    icon.width = drawn.width;
    icon.height = drawn.height;
    const std::vector<uint8_t>& bytes = drawn.rgba;
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
        icon.argb.push_back(uint32_t(bytes[at + 3]) << 24 | uint32_t(bytes[at]) << 16 |
                            uint32_t(bytes[at + 1]) << 8 | bytes[at + 2]);
    return icon;
}

// The largest difference of one channel between two pixels.
static int channelDifference(uint32_t a, uint32_t b)
{
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8)
        largest = std::max(largest, std::abs(int(a >> shift & 0xff) - int(b >> shift & 0xff)));
    return largest;
}

// Window managers that read the icon from the window, openbox among them,
// draw their own without it. The pixels the program carries were drawn by
// this builder; another release's GL may round an edge pixel otherwise.
// openbox puts its own 48-pixel icon on the window until the program's
// replaces it (docs/platforms.md#openbox-as-the-tests-window-manager-starts),
// so the test waits for the program's sizes, and then compares them.
TEST_F(LinuxWindow, IconIsTheProgramsOwnAtTheSizesWindowManagersDraw)
{
    ASSERT_NO_FATAL_FAILURE(startWindowManager());
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const int sizes[] = {16, 32, 48, 64};
    std::map<int, IconImage> images;
    const auto hasEverySize = [&] {
        images = iconImages(windowIcon(display, window));
        return std::all_of(std::begin(sizes), std::end(sizes),
                           [&](int size) { return images.count(size) == 1; });
    };
    EXPECT_TRUE(waitUntil(hasEverySize, windowTimeout))
        << "the window's _NET_WM_ICON lacks a size, or does not parse";
    for (const int size : sizes) {
        SCOPED_TRACE("size " + std::to_string(size));
        ASSERT_EQ(images.count(size), 1u) << "no icon of that size";
        const IconImage& shown = images[size];
        ASSERT_EQ(shown.height, size);
        const std::optional<IconImage> drawn = drawnIcon(workFolder, size);
        ASSERT_TRUE(drawn) << "the icon builder drew no icon";
        ASSERT_EQ(drawn->argb.size(), shown.argb.size());
        int largest = 0;
        for (size_t pixel = 0; pixel < shown.argb.size(); ++pixel)
            largest = std::max(largest, channelDifference(shown.argb[pixel], drawn->argb[pixel]));
        EXPECT_LE(largest, 8) << "the window's icon is not the one the icon builder draws";
    }
}

// Killed while its box waits for the user, the program must take the box
// with it, whichever process of it draws the box.
TEST_F(LinuxWindow, KilledUnderItsErrorBoxLeavesNoBox)
{
    for (const int signal : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        // A copy without its bitmap, in a folder of its own: a box left
        // behind would hold the last one's file busy.
        const std::string folder = workFolder + "/" + std::to_string(signal);
        std::filesystem::create_directory(folder);
        const std::string copy = folder + "/" + programName();
        std::filesystem::copy_file(builtProgram(), copy);
        ASSERT_NO_FATAL_FAILURE(launchProgram({}, copy));
        ASSERT_TRUE(settledErrorBox(display)) << "no error box";
        ASSERT_EQ(kill(program.pid, signal), 0);
        waitForExit(program, exitTimeout);
        EXPECT_TRUE(waitUntil([&] { return mappedTopLevelWindows(display, "Error").empty(); },
                              windowTimeout))
            << "the box outlives the program";
    }
}

// SDL's box lays its text out in a core font, which an X server with only
// its built-in fonts lacks: with no box at all the failure reached nobody.
// Bare, and under openbox, which frames and focuses the box.
class BuiltInFontsOnly : public ProgramTest, public testing::WithParamInterface<bool> {
protected:
    BuiltInFontsOnly() { serverOptions = {"-fp", "built-ins"}; }
};

TEST_P(BuiltInFontsOnly, MissingBitmapShowsTwoErrorBoxesThenExitsWithOne)
{
    if (GetParam()) {
        ASSERT_NO_FATAL_FAILURE(startWindowManager());
    }
    const std::string copy = workFolder + "/" + programName();
    std::filesystem::copy_file(builtProgram(), copy);
    ASSERT_NO_FATAL_FAILURE(launchProgram({}, copy));
    expectTwoErrorBoxesThenExitWithOne(BoxMaker::program);
}

INSTANTIATE_TEST_SUITE_P(Desktops, BuiltInFontsOnly, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "UnderOpenbox" : "Bare");
                         });

// A screen of 1280 x 1024 holds the window of a scale of 2 with room to
// spare; one of 1600 x 1200 holds a scale of 4's, 1200 pixels, just.
// Each way a person dismisses a box; the first box's going shows in the
// second's coming.
enum class BoxDismissal { escape, clickOnOk, closeButton };

struct BoxDismissalCase {
    const char* name;
    BoxDismissal dismissal;
};

void PrintTo(const BoxDismissalCase& dismissal, std::ostream* out)
{
    *out << dismissal.name;
}

class ProgramsOwnBox : public ProgramTest, public testing::WithParamInterface<BoxDismissalCase> {
protected:
    ProgramsOwnBox() { serverOptions = {"-fp", "built-ins"}; }
};

// The middle of what is drawn in the box below its line of text: its one
// button, on the root.
static std::optional<std::pair<int, int>> buttonCentre(Display* display, Window box,
                                                       const RgbPicture& picture)
{
    const std::optional<Geometry> geometry = windowGeometry(display, box);
    if (!geometry)
        return std::nullopt;
    const int top = picture.height * 2 / 5;
    const Rgb background = picture.at(0, top);
    int left = picture.width, right = -1, first = picture.height, last = -1;
    for (int y = top; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (!(picture.at(x, y) == background)) {
                left = std::min(left, x);
                right = std::max(right, x);
                first = std::min(first, y);
                last = std::max(last, y);
            }
    if (right < left)
        return std::nullopt;
    return std::make_pair(geometry->x + (left + right) / 2, geometry->y + (first + last) / 2);
}

TEST_P(ProgramsOwnBox, IsDismissedAsAPersonDismissesABox)
{
    const std::string copy = workFolder + "/" + programName();
    std::filesystem::copy_file(builtProgram(), copy);
    ASSERT_NO_FATAL_FAILURE(launchProgram({}, copy));
    const auto first = settledErrorBox(display);
    ASSERT_TRUE(first) << "no error box";
    switch (GetParam().dismissal) {
    case BoxDismissal::escape: {
        // Without a window manager the keyboard goes to the window under
        // the pointer.
        const std::optional<Geometry> geometry = windowGeometry(display, first->first);
        ASSERT_TRUE(geometry);
        movePointer(display, geometry->x + geometry->width / 2, geometry->y + 5);
        pressKey(display, XK_Escape);
        break;
    }
    case BoxDismissal::clickOnOk: {
        const auto button = buttonCentre(display, first->first, first->second);
        ASSERT_TRUE(button) << "the box shows no button";
        movePointer(display, button->first, button->second);
        pressButton(display, 1);
        releaseButton(display, 1);
        break;
    }
    case BoxDismissal::closeButton:
        sendDeleteWindow(display, first->first);
        break;
    }
    const auto second = settledErrorBox(display, first->second);
    ASSERT_TRUE(second) << "the first box stays";
    ASSERT_NO_FATAL_FAILURE(pressOk(display, second->first));
    EXPECT_EQ(waitForExit(program, exitTimeout), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ProgramsOwnBox,
    testing::Values(BoxDismissalCase{"Escape", BoxDismissal::escape},
                    BoxDismissalCase{"ClickOnOk", BoxDismissal::clickOnOk},
                    BoxDismissalCase{"CloseButton", BoxDismissal::closeButton}),
    [](const testing::TestParamInfo<BoxDismissalCase>& info) {
        return std::string(info.param.name);
    });

struct ScreenSize {
    int width, height;
};
const ScreenSize ordinaryScreen{1280, 1024};
const ScreenSize screenForAScaleOfFour{1600, 1200};

struct ScaleCase {
    const char* name;
    const char* resources;
    std::vector<std::string> args;
    int side;
    ScreenSize screen = ordinaryScreen;
};

void PrintTo(const ScaleCase& scale, std::ostream* out)
{
    *out << scale.name;
}

class ScreenScale : public ProgramTest, public testing::WithParamInterface<ScaleCase> {
protected:
    ScreenScale()
    {
        screenWidth = GetParam().screen.width;
        screenHeight = GetParam().screen.height;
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
// dpi for a scale of 2. A dpi between steps takes the nearest. Whatever
// cannot be a desktop's scale leaves the toolkit's 300. A case a row, each
// written out whole, so that a row reads as the case it is.
INSTANTIATE_TEST_SUITE_P(
    Dpis, ScreenScale,
    testing::Values(ScaleCase{"Dpi192", "Xft.dpi: 192\n", {}, 600},
                    ScaleCase{"Dpi144", "Xft.dpi: 144\n", {}, 450},
                    ScaleCase{"Dpi120", "Xft.dpi: 120\n", {}, 375},
                    ScaleCase{"Dpi96", "Xft.dpi: 96\n", {}, 300},
                    ScaleCase{"Dpi100RoundsToAScaleOfOne", "Xft.dpi: 100\n", {}, 300},
                    // 4.92 and 5.83 quarters: truncated, a step too small.
                    ScaleCase{"Dpi118RoundsUpToFiveQuarters", "Xft.dpi: 118\n", {}, 375},
                    ScaleCase{"Dpi140RoundsUpToSixQuarters", "Xft.dpi: 140\n", {}, 450},
                    // Three quarters: no desktop scales below 1.
                    ScaleCase{"Dpi72BelowAScaleOfOne", "Xft.dpi: 72\n", {}, 300},
                    ScaleCase{"Dpi384OnAScreenThatFitsIt", "Xft.dpi: 384\n", {}, 1200,
                              screenForAScaleOfFour},
                    ScaleCase{"NoDpi", "Xft.antialias: 1\n", {}, 300},
                    ScaleCase{"ZeroDpi", "Xft.dpi: 0\n", {}, 300},
                    ScaleCase{"NegativeDpi", "Xft.dpi: -192\n", {}, 300},
                    ScaleCase{"DpiNotANumber", "Xft.dpi: large\n", {}, 300},
                    ScaleCase{"AbsurdDpi", "Xft.dpi: 10000\n", {}, 300},
                    // A scale of 4 on this screen would not fit.
                    ScaleCase{"DpiLargerThanTheScreen", "Xft.dpi: 384\n", {}, 300},
                    ScaleCase{"GeometryWins", "Xft.dpi: 192\n", {"-geometry", "400x400"}, 400}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });
