// Pictures of the real program's windows on the X server of $DISPLAY, as a
// person sees them: the whole screen, saved as a PNG once it has stopped
// changing. The program runs with the hold-frame library preloaded, so that
// the cube stands still and one run gives the same bytes as the last.
//
// Usage:
//   capture-program menu <program> <out.png>
//       the window with its menu open and the pointer on its first entry
//   capture-program error-boxes <program> <first.png> <second.png>
//       a program with no bitmap beside it: its two error boxes in turn
//
// Without a window manager, the keyboard goes to the window under the
// pointer and no title bars are drawn.
#include "app/program_window.h"
#include "tools/pictures/png_file.h"
#include "tools/driver/x11_driver.h"

#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Frame 16 shows the cube after 15 idle passes: 30 degrees about X and 45
// about Y, three faces turned to the eye.
static const char* const heldFrame = "16";

// Long enough for a loaded machine; the waits end as soon as they can.
static const Timeout timeout = std::chrono::seconds(30);

// How many colours the area shows: a window drawn in is more than one.
static size_t coloursIn(const RgbPicture& screen, const Geometry& area)
{
    std::set<uint32_t> colours;
    for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, screen.height); ++y)
        for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, screen.width); ++x) {
            const Rgb& p = screen.pixels[static_cast<size_t>(y) * screen.width + x];
            colours.insert(uint32_t{p.r} << 16 | uint32_t{p.g} << 8 | p.b);
        }
    return colours.size();
}

// The screen once two looks a tenth of a second apart (this pause and the
// driver's own between polls) find it the same and ready says it shows what
// is awaited; an empty picture if it never does.
static RgbPicture settledScreen(Display* display,
                                const std::function<bool(const RgbPicture&)>& ready)
{
    RgbPicture last, settled;
    waitUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(80));
            const RgbPicture now = screenshot(display, rootWindow(display));
            if (!now.pixels.empty() && now == last && ready(now))
                settled = now;
            last = now;
            return !settled.pixels.empty();
        },
        timeout);
    return settled;
}

static bool fail(const std::string& what)
{
    std::fprintf(stderr, "capture-program: %s\n", what.c_str());
    return false;
}

static bool save(const std::string& path, const RgbPicture& screen)
{
    return writePng(path, screen) || fail("cannot write " + path);
}

static bool captureMenu(Display* display, const std::string& path)
{
    const std::optional<Window> main = waitForWindow(display, mainWindowTitle, timeout);
    if (!main)
        return fail("no main window");
    // The cube turns until the held frame, so a still screen shows that one.
    const std::optional<Geometry> window = windowGeometry(display, *main);
    if (!window || settledScreen(display, [&](const RgbPicture& screen) {
                       return coloursIn(screen, *window) > 1;
                   }).pixels.empty())
        return fail("the window never holds still");

    // freeglut's menus bypass the window manager: they are pop-ups.
    const std::optional<Window> menu =
        openPopUp(display, window->x + 40, window->y + 40, 1, timeout);
    const std::optional<Geometry> area = menu ? windowGeometry(display, *menu) : std::nullopt;
    if (!area)
        return fail("no menu");

    // The pointer on Toggle Lighting, which lights it, as a person about to
    // choose it sees the menu.
    movePointer(display, area->x + area->width / 2, area->y + area->height / 4);
    const RgbPicture drawn = settledScreen(
        display, [&](const RgbPicture& screen) { return coloursIn(screen, *area) > 2; });
    return !drawn.pixels.empty() ? save(path, drawn) : fail("the menu is never drawn");
}

// The one "Error" box, drawn, in a screen other than unlike: a box just
// mapped shows its plain background until SDL has drawn its text.
static RgbPicture errorBox(Display* display, const RgbPicture& unlike, Window& box)
{
    return settledScreen(display, [&](const RgbPicture& screen) {
        const std::vector<Window> boxes = mappedTopLevelWindows(display, "Error");
        if (boxes.empty() || screen == unlike)
            return false;
        box = boxes.front();
        const std::optional<Geometry> area = windowGeometry(display, box);
        return area && coloursIn(screen, *area) > 2;
    });
}

// SDL's box takes Return for its only button.
static void pressOk(Display* display, Window box)
{
    if (const std::optional<Geometry> area = windowGeometry(display, box))
        movePointer(display, area->x + area->width / 2, area->y + area->height / 2);
    pressKey(display, XK_Return);
}

// Ends once the program has ended.
static bool captureErrorBoxes(Display* display, const std::string& firstPath,
                              const std::string& secondPath, Child& program)
{
    Window box = 0;
    const RgbPicture first = errorBox(display, RgbPicture(), box);
    if (first.pixels.empty())
        return fail("no error box");
    if (!save(firstPath, first))
        return false;
    pressOk(display, box);
    const RgbPicture second = errorBox(display, first, box);
    if (second.pixels.empty())
        return fail("no second error box");
    if (!save(secondPath, second))
        return false;
    pressOk(display, box);

    const std::optional<int> exitCode = waitForExit(program, timeout);
    if (!exitCode)
        return fail("the program does not end after its boxes");
    return exitCode == 1 || fail("the program did not end with exit code 1");
}

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (!((command == "menu" && argc == 4) || (command == "error-boxes" && argc == 5))) {
        std::fprintf(stderr, "usage: capture-program menu <program> <out.png>\n"
                             "       capture-program error-boxes <program> <first.png> "
                             "<second.png>\n");
        return 2;
    }
    const char* const name = std::getenv("DISPLAY");
    Display* display = name ? connectTo(name) : nullptr;
    if (!display) {
        fail("cannot open the display");
        return 1;
    }

    // What the program prints is shown should a capture fail.
    const std::string log = (std::filesystem::temp_directory_path() /
                             ("capture-program-" + std::to_string(getpid()) + ".log"))
                                .string();
    Child program;
    bool done = false;
    if (!launch(program, argv[2], {}, name, log,
                {std::string("LD_PRELOAD=") + HOLD_FRAME_LIBRARY,
                 std::string("HOLD_FRAME_AFTER=") + heldFrame}))
        fail("cannot run the program");
    else if (command == "menu")
        done = captureMenu(display, argv[3]);
    else
        done = captureErrorBoxes(display, argv[3], argv[4], program);
    if (!done && !isRunning(program) && program.exitCode)
        fail("the program ended with " + std::to_string(*program.exitCode));
    // The program with its menu open runs until it is ended here.
    stopChild(program);
    const std::string output = childOutput(program);
    if (!done && !output.empty())
        std::fprintf(stderr, "The program printed:\n%s\n", output.c_str());
    std::filesystem::remove(log);
    disconnect(display);
    return done ? 0 : 1;
}
