// A person's hands on the running program, for scripts/soak --hands: at
// random from a seed it resizes and moves the window, opens the menu and
// dismisses it or toggles lighting (clicking the entry, or in one gesture,
// dragging onto it and releasing there, or from the keyboard, opening it by
// Shift+F10 or the Menu key and moving round it), presses keys the program
// ignores, and unmaps and maps the window. Now and then, and at the end, it looks: the
// picture must be lit or tinted as the toggles say, and still turning, and
// the program's resident memory, read then, must not grow after the warm-up.
//
// Usage: hands SEED SECONDS PID
// It finds the program's window on $DISPLAY by its title, reads the memory
// of the process PID, and ends after SECONDS with the window at a known
// size, the menu closed and the pointer away from the window. Exits 1 on the
// first thing that goes wrong, saying what.
#include "app/program_window.h"
#include "tools/looks/shot_measures.h"
#include "tools/looks/toolkit_expectations.h"
#include "tools/driver/x11_driver.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

// Memory is read at the looks, when the window has its start-up size and
// the menu is closed: in between, the window's buffers alone change it by
// megabytes. Growth is judged from the first look after the warm-up, which
// ends once the menu has opened this often and the window has been resized
// this often: the first menu costs Mesa memory once, and so do the first
// resizes. With glibc's mapping threshold fixed, as scripts/soak runs the
// program, the readings level off by the second look.
static const int warmUpMenus = 4;
static const int warmUpResizes = 200;
static const long allowedGrowthKib = 1024;

// The window may grow to half as large again as the screen.
static const double largestSize = 1.5;

// The size a look restores, that of the window at start-up, at which the
// end-to-end tests' judges of lit and tinted were measured.
static const int lookSize = 300;

// Generous, so that a loaded two-core machine still passes; they only stop
// a run that hangs.
static const Timeout windowTimeout = std::chrono::seconds(30);

// Keys the program must ignore: all but Up, which ends it.
static const std::array<unsigned long, 14> ignoredKeys = {
    XK_Left, XK_Right, XK_Down,  XK_Page_Up, XK_Home, XK_F1,     XK_F12,
    XK_a,    XK_q,     XK_space, XK_Escape,  XK_Tab,  XK_Return, XK_Delete};

// What the run has done and what it knows, written by the actions, read by
// the looks, the warm-up and the report.
static struct {
    Display* display = nullptr;
    Window window = 0;
    int screenWidth = 0, screenHeight = 0;
    Geometry createdAt;
    std::mt19937 random;
    int toggles = 0, resizes = 0, menus = 0;
    std::string statusPath;
    bool warm = false;
    // Resident sizes in KiB at the looks: the first, the most by the end of
    // the warm-up, the most of all, and the last.
    long firstRss = 0, warmRss = 0, peakRss = 0, lastRss = 0;
} run;

static int between(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(run.random);
}

static void restUpTo(int mostMilliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(between(0, mostMilliseconds)));
}

static bool fail(const std::string& what)
{
    std::printf("hands: FAIL: %s\n", what.c_str());
    return false;
}

// Moves and resizes the window as a person would, and waits until it is done.
static void placeWindow(int x, int y, int width, int height)
{
    placeWindow(run.display, run.window, x, y, width, height);
}

// A point of the window that lies on the screen, where the pointer can go,
// at least margin pixels from its left and top edges.
static std::optional<std::pair<int, int>> pointOnWindow(int margin)
{
    const std::optional<Geometry> geometry = windowGeometry(run.display, run.window);
    if (!geometry)
        return std::nullopt;
    const int left = std::max(geometry->x + margin, 0), top = std::max(geometry->y + margin, 0);
    const int right = std::min(geometry->x + geometry->width, run.screenWidth);
    const int bottom = std::min(geometry->y + geometry->height, run.screenHeight);
    if (right <= left || bottom <= top)
        return std::nullopt;
    return std::make_pair(between(left, right - 1), between(top, bottom - 1));
}

// freeglut opens no menu for a press on the window's first column or row
// (docs/reliability.md#a-persons-hands).
static const int menuMargin = 1;

static bool canOpenMenu()
{
    return pointOnWindow(menuMargin).has_value();
}

// An origin that leaves at least one pixel of a window this size on screen.
static int originFor(int size, int screen)
{
    return between(1 - size, screen - 1);
}

// From 1 x 1 up to larger than the screen; one in ten is at either extreme.
static int sizeFor(int screen)
{
    const int largest = static_cast<int>(screen * largestSize);
    switch (between(0, 19)) {
    case 0:
        return 1;
    case 1:
        return largest;
    default:
        return between(1, largest);
    }
}

static bool resizeWindow()
{
    const std::optional<Geometry> geometry = windowGeometry(run.display, run.window);
    if (!geometry)
        return fail("the window has gone");
    const int width = sizeFor(run.screenWidth), height = sizeFor(run.screenHeight);
    // Shrinking may leave the window off the screen, whence a person would
    // move it back.
    const int x = std::max(geometry->x, 1 - width), y = std::max(geometry->y, 1 - height);
    placeWindow(x, y, width, height);
    ++run.resizes;
    return true;
}

static bool moveWindow()
{
    const std::optional<Geometry> geometry = windowGeometry(run.display, run.window);
    if (!geometry)
        return fail("the window has gone");
    placeWindow(originFor(geometry->width, run.screenWidth),
                originFor(geometry->height, run.screenHeight), geometry->width, geometry->height);
    return true;
}

// Presses the left button at a random point of the window and waits for the
// menu at the pointer; gives its place.
static std::optional<Geometry> openMenu(Window& menu)
{
    const std::optional<std::pair<int, int>> point = pointOnWindow(menuMargin);
    if (!point) {
        fail("the window shows no place for the menu");
        return std::nullopt;
    }
    const auto [x, y] = *point;
    const std::optional<Window> popUp = openPopUp(run.display, x, y, 1, windowTimeout);
    const std::optional<Geometry> geometry =
        popUp ? windowGeometry(run.display, *popUp) : std::nullopt;
    if (!geometry) {
        fail("no menu opened at " + std::to_string(x) + ", " + std::to_string(y));
        return std::nullopt;
    }
    menu = *popUp;
    ++run.menus;
    return geometry;
}

static bool inside(const Geometry& area, int x, int y)
{
    return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
}

// Ends the press that opened the menu somewhere off it, where the menu
// stays open.
static void releaseOffEntries(const Geometry& menu)
{
    int x, y;
    do {
        x = between(0, run.screenWidth - 1);
        y = between(0, run.screenHeight - 1);
    } while (inside(menu, x, y));
    movePointer(run.display, x, y);
    releaseButton(run.display, 1);
}

static MenuEntry litEntry(Window menu)
{
    return litMenuEntry(screenshot(run.display, menu),
                        toolkitExpectations().litMenuEntryIsBrighter);
}

// Well inside Toggle Lighting: its middle half across, and the middle half
// of its height; only the part within reach, if any.
static std::optional<Geometry> toggleLightingTarget(const Geometry& menu, const Geometry& reach)
{
    const int left = std::max(menu.x + menu.width / 4, reach.x);
    const int right = std::min(menu.x + menu.width * 3 / 4, reach.x + reach.width - 1);
    const int top = std::max(menu.y + menu.height / 8, reach.y);
    const int bottom = std::min(menu.y + menu.height * 3 / 8, reach.y + reach.height - 1);
    if (right < left || bottom < top)
        return std::nullopt;
    return Geometry{left, top, right - left + 1, bottom - top + 1};
}

// Points at a point of target, in Toggle Lighting, and waits until the menu
// shows it lit. Quit, the second entry, is never touched.
static bool pointAtToggleLighting(Window menu, const Geometry& target)
{
    movePointer(run.display, between(target.x, target.x + target.width - 1),
                between(target.y, target.y + target.height - 1));
    MenuEntry lit = MenuEntry::unseen;
    if (!waitUntil(
            [&] {
                lit = litEntry(menu);
                return lit == MenuEntry::toggleLighting;
            },
            windowTimeout)) {
        static const char* const names[] = {"none", "Toggle Lighting", "Quit", "nothing at all"};
        return fail(
            std::string("Toggle Lighting does not light under the pointer; the menu shows ") +
            names[static_cast<int>(lit)] + " lit");
    }
    return true;
}

// Opens the menu, releases the button off its entries, where the menu stays
// open, and leaves it open a while as the cube turns behind it. The window
// freeglut reuses for the menu may first show it as it was last closed, an
// entry lit; once drawn anew, none is.
static std::optional<Geometry> leaveMenuOpen(Window& menu)
{
    const std::optional<Geometry> geometry = openMenu(menu);
    if (!geometry)
        return std::nullopt;
    releaseOffEntries(*geometry);
    if (!waitUntil([&] { return litEntry(menu) != MenuEntry::toggleLighting; }, windowTimeout)) {
        fail("Toggle Lighting stays lit with the pointer off the menu");
        return std::nullopt;
    }
    restUpTo(200);
    return geometry;
}

// Clicks where the pointer lies, which closes the menu.
static bool clickToClose(Window menu)
{
    pressButton(run.display, 1);
    releaseButton(run.display, 1);
    if (!waitUntil([&] { return !isMapped(run.display, menu); }, windowTimeout))
        return fail("the menu stays open");
    return true;
}

// The menu's gestures. Each is written out whole, alike as their openings
// are, so that it reads as the person makes it.

// Left open, perhaps with Toggle Lighting lit by the pointer passing over
// it, then closed by a click on its own left border, on no entry (or where
// toolkit_expectations.h says a click closes it).
static bool dismissMenu()
{
    Window menu = 0;
    const std::optional<Geometry> geometry = leaveMenuOpen(menu);
    if (!geometry)
        return false;
    if (between(0, 1) == 0 &&
        !pointAtToggleLighting(menu, *toggleLightingTarget(*geometry, *geometry)))
        return false;
    const auto [x, y] =
        menuClosingPoint(run.display, run.window, *geometry, geometry->x + between(0, 1),
                         geometry->y + between(0, geometry->height - 1));
    movePointer(run.display, x, y);
    if (toolkitExpectations().menuUnlightsWhenPointerLeaves &&
        !waitUntil([&] { return litEntry(menu) != MenuEntry::toggleLighting; }, windowTimeout))
        return fail("Toggle Lighting stays lit with the pointer off it");
    return clickToClose(menu);
}

// Left open, then Toggle Lighting clicked.
static bool clickToggleLighting()
{
    Window menu = 0;
    const std::optional<Geometry> geometry = leaveMenuOpen(menu);
    if (!geometry || !pointAtToggleLighting(menu, *toggleLightingTarget(*geometry, *geometry)) ||
        !clickToClose(menu))
        return false;
    ++run.toggles;
    return true;
}

// One gesture: the press that opens the menu, a drag onto Toggle Lighting
// and the release there, wherever the window lies. Where the whole entry
// lies beyond the drag's reach (dragReach), the release goes
// off the menu instead, and a click chooses the entry.
static bool dragToToggleLighting()
{
    Window menu = 0;
    const std::optional<Geometry> geometry = openMenu(menu);
    if (!geometry)
        return false;
    const std::optional<Geometry> reach = dragReach(run.display, run.window);
    const std::optional<Geometry> target =
        reach ? toggleLightingTarget(*geometry, *reach) : std::nullopt;
    if (!target) {
        releaseOffEntries(*geometry);
        if (!pointAtToggleLighting(menu, *toggleLightingTarget(*geometry, *geometry)) ||
            !clickToClose(menu))
            return false;
        ++run.toggles;
        return true;
    }
    if (!pointAtToggleLighting(menu, *target))
        return false;
    releaseButton(run.display, 1);
    if (!waitUntil([&] { return !isMapped(run.display, menu); }, windowTimeout))
        return fail("the menu stays open after a release on Toggle Lighting");
    ++run.toggles;
    return true;
}

// The keys that open the menu: the key, and the modifier held for it or 0.
static const std::array<std::pair<unsigned long, unsigned long>, 2> menuKeys = {
    {{XK_Shift_L, XK_F10}, {0, XK_Menu}}};

// From the keyboard, with the pointer somewhere on the window, where the
// keyboard follows it without a window manager: opens the menu by either
// key, sees its first entry lit, moves round it by Up and Down, seeing each
// move, then chooses Toggle Lighting by Return or Space where it lands
// there, or closes it by Escape. Quit is never chosen.
static bool useMenuFromKeys()
{
    const std::optional<std::pair<int, int>> point = pointOnWindow(0);
    if (!point)
        return fail("the window lies off the screen");
    movePointer(run.display, point->first, point->second);
    const std::vector<Window> before = mappedOverrideRedirectWindows(run.display);
    const auto [held, key] = menuKeys[static_cast<size_t>(between(0, menuKeys.size() - 1))];
    pressKeyHolding(run.display, held, key);
    Window menu = 0;
    if (!waitUntil(
            [&] {
                for (Window candidate : mappedOverrideRedirectWindows(run.display))
                    if (std::find(before.begin(), before.end(), candidate) == before.end()) {
                        menu = candidate;
                        return true;
                    }
                return false;
            },
            windowTimeout))
        return fail(std::string("no menu opened by ") + XKeysymToString(key));
    ++run.menus;
    // The two entries: Toggle Lighting first, Quit second.
    bool onToggleLighting = true;
    for (int moves = between(0, 4); moves >= 0; --moves) {
        const MenuEntry expected = onToggleLighting ? MenuEntry::toggleLighting : MenuEntry::quit;
        if (!waitUntil([&] { return litEntry(menu) == expected; }, windowTimeout))
            return fail(std::string("the keys leave ") +
                        (onToggleLighting ? "Toggle Lighting" : "Quit") + " unlit");
        if (moves > 0) {
            pressKey(run.display, between(0, 1) ? XK_Up : XK_Down);
            onToggleLighting = !onToggleLighting;
        }
    }
    const bool choose = onToggleLighting && between(0, 1) == 0;
    pressKey(run.display, choose ? (between(0, 1) ? XK_Return : XK_space) : XK_Escape);
    if (!waitUntil([&] { return !isMapped(run.display, menu); }, windowTimeout))
        return fail("the menu opened by the keys stays open");
    if (choose)
        ++run.toggles;
    return true;
}

// Without a window manager the keyboard follows the pointer.
static bool pressIgnoredKey()
{
    const std::optional<std::pair<int, int>> point = pointOnWindow(0);
    if (!point)
        return fail("the window lies off the screen");
    movePointer(run.display, point->first, point->second);
    pressKey(run.display, ignoredKeys[static_cast<size_t>(between(0, ignoredKeys.size() - 1))]);
    return true;
}

static bool unmapAndMap()
{
    XUnmapWindow(run.display, run.window);
    XSync(run.display, False);
    restUpTo(300);
    XMapWindow(run.display, run.window);
    XSync(run.display, False);
    if (!waitUntil([] { return isMapped(run.display, run.window); }, windowTimeout))
        return fail("the window did not map again");
    return true;
}

static long residentKib()
{
    std::ifstream status(run.statusPath);
    std::string field;
    long kib = 0;
    while (status >> field)
        if (field == "VmRSS:" && status >> kib)
            return kib;
    return 0;
}

// The warm-up's figure is the most any look has read by its end; a leak
// raises the most read after it.
static bool noteMemory()
{
    run.lastRss = residentKib();
    if (run.lastRss == 0)
        return fail("cannot read " + run.statusPath);
    if (run.firstRss == 0)
        run.firstRss = run.lastRss;
    run.peakRss = std::max(run.peakRss, run.lastRss);
    if (run.warm && run.warmRss == 0)
        run.warmRss = run.peakRss;
    return true;
}

// Restores the start-up size somewhere wholly on screen, with the pointer
// off the window, and waits for the cube to turn, then for a frame since
// then that shows it lit, or tinted after an odd number of toggles. Frames
// from before the cube has turned are not judged: a shrunk window shows
// what was in its corner before, from the last frame at its old size.
static bool look()
{
    placeWindow(between(0, run.screenWidth - lookSize), between(0, run.screenHeight - lookSize),
                lookSize, lookSize);
    movePointer(run.display, 0, 0);
    RgbPicture first, turned;
    if (!waitUntil(
            [&] {
                first = screenshot(run.display, run.window);
                return first.width == lookSize && first.height == lookSize;
            },
            windowTimeout)) {
        const std::optional<Geometry> at = windowGeometry(run.display, run.window);
        return fail("the window does not come back to its start-up size" +
                    (at ? ": it is " + std::to_string(at->width) + " x " +
                              std::to_string(at->height) + " at " + std::to_string(at->x) + ", " +
                              std::to_string(at->y)
                        : std::string()));
    }
    if (!waitUntil(
            [&] {
                turned = screenshot(run.display, run.window);
                return turned != first;
            },
            windowTimeout))
        return fail("the cube has stopped turning");
    const bool lightingOn = run.toggles % 2 == 0;
    bool (*const expected)(const RgbPicture&) = lightingOn ? looksLit : looksTinted;
    if (!waitUntil(
            [&] {
                const RgbPicture next = screenshot(run.display, run.window);
                return next != turned && expected(next);
            },
            windowTimeout))
        return fail(std::string("the cube is not ") + (lightingOn ? "lit" : "tinted") + " after " +
                    std::to_string(run.toggles) + " toggles");
    return noteMemory();
}

struct Action {
    const char* name;
    int weight;
    bool (*act)();
    // Says whether it can be done now; none means always.
    bool (*possible)();
};

// What a person does, and how often against the others.
static const std::array<Action, 9> actions = {{
    {"resizes", 30, resizeWindow, nullptr},
    {"moves", 15, moveWindow, nullptr},
    {"menus dismissed", 10, dismissMenu, canOpenMenu},
    {"lighting toggles by clicks", 5, clickToggleLighting, canOpenMenu},
    {"lighting toggles by drags", 5, dragToToggleLighting, canOpenMenu},
    {"menus from the keys", 10, useMenuFromKeys, nullptr},
    {"ignored keys", 15, pressIgnoredKey, nullptr},
    {"unmaps and maps", 5, unmapAndMap, windowsCanBeUnmapped},
    {"looks", 1, look, nullptr},
}};

static std::string counted(const std::array<int, actions.size()>& counts)
{
    std::string text;
    for (size_t i = 0; i < actions.size(); ++i)
        text += (i ? ", " : "") + std::to_string(counts[i]) + " " + actions[i].name;
    return text;
}

static bool setUp()
{
    run.display = connectTo("");
    if (!run.display)
        return fail("cannot open the display");
    const std::optional<Geometry> screen = windowGeometry(run.display, rootWindow(run.display));
    const std::optional<Window> window = waitForWindow(run.display, mainWindowTitle, windowTimeout);
    if (!screen || !window)
        return fail(std::string("no window titled \"") + mainWindowTitle + "\"");
    run.screenWidth = screen->width;
    run.screenHeight = screen->height;
    run.window = *window;
    const std::optional<Geometry> createdAt = windowGeometry(run.display, run.window);
    if (!createdAt)
        return fail("the window has gone");
    run.createdAt = *createdAt;
    for (unsigned long key : ignoredKeys)
        if (XKeysymToKeycode(run.display, key) == 0)
            return fail("the keyboard has no key for " + std::string(XKeysymToString(key)));
    for (const auto& [held, key] : menuKeys)
        if ((held && XKeysymToKeycode(run.display, held) == 0) ||
            XKeysymToKeycode(run.display, key) == 0)
            return fail("the keyboard has no key for " + std::string(XKeysymToString(key)));
    return true;
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SEED SECONDS PID\n", argv[0]);
        return 2;
    }
    run.random.seed(static_cast<std::mt19937::result_type>(std::strtoul(argv[1], nullptr, 10)));
    const auto started = std::chrono::steady_clock::now();
    const auto deadline = started + std::chrono::seconds(std::atoi(argv[2]));
    const auto secondsSoFar = [&] {
        return static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(
                                     std::chrono::steady_clock::now() - started)
                                     .count());
    };
    run.statusPath = std::string("/proc/") + argv[3] + "/status";
    if (!setUp() || !look())
        return 1;

    std::vector<int> weights;
    for (const Action& action : actions)
        weights.push_back(action.weight);
    std::discrete_distribution<size_t> pick(weights.begin(), weights.end());

    std::array<int, actions.size()> counts = {};
    // The last few actions and where each left the window, for a failure's
    // report: what went wrong may have begun an action or two before.
    std::array<std::string, 4> recent;
    size_t done = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const size_t chosen = pick(run.random);
        if (actions[chosen].possible && !actions[chosen].possible())
            continue;
        ++counts[chosen];
        if (!actions[chosen].act()) {
            std::printf("hands: in %s, after %s\n", actions[chosen].name, counted(counts).c_str());
            for (size_t i = done > recent.size() ? done - recent.size() : 0; i < done; ++i)
                std::printf("hands: before it, %s\n", recent[i % recent.size()].c_str());
            return 1;
        }
        const std::optional<Geometry> left = windowGeometry(run.display, run.window);
        recent[done++ % recent.size()] =
            std::string(actions[chosen].name) + ", leaving the window at " +
            (left ? std::to_string(left->x) + ", " + std::to_string(left->y) + ", " +
                        std::to_string(left->width) + " x " + std::to_string(left->height)
                  : std::string("no known place"));
        if (!run.warm && run.resizes >= warmUpResizes && run.menus >= warmUpMenus) {
            run.warm = true;
            std::printf("hands: warm-up done after %ld s: %s\n", secondsSoFar(),
                        counted(counts).c_str());
            std::fflush(stdout);
        }
        restUpTo(20);
    }
    if (!look())
        return 1;
    disconnect(run.display);
    std::printf("hands: %s; lighting %s at the end\n", counted(counts).c_str(),
                run.toggles % 2 == 0 ? "on" : "off");
    if (run.warmRss == 0) {
        fail("the run ended before its warm-up did");
        return 1;
    }
    const long growth = run.peakRss - run.warmRss;
    std::printf("hands: RSS at the looks: first %ld KiB, after warm-up %ld KiB, peak %ld KiB, "
                "at the end %ld KiB\n",
                run.firstRss, run.warmRss, run.peakRss, run.lastRss);
    std::printf("hands: growth after warm-up %ld KiB (allowed under %ld KiB)\n", growth,
                allowedGrowthKib);
    if (growth >= allowedGrowthKib) {
        fail("the resident size grows");
        return 1;
    }
    return 0;
}
