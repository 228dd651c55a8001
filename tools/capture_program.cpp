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
// Without a window manager, top-level windows are the root's own children,
// the keyboard goes to the window under the pointer, and no title bars are
// drawn.
#include "tools/png_file.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// Frame 16 shows the cube after 15 idle passes: 30 degrees about X and 45
// about Y, three faces turned to the eye.
static const char* const heldFrame = "16";

// Long enough for a loaded machine; the waits end as soon as they can.
static const std::chrono::seconds timeout(30);

static bool waitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

static pid_t launch(const char* program)
{
    std::vector<std::string> variables = {std::string("LD_PRELOAD=") + HOLD_FRAME_LIBRARY,
                                          std::string("HOLD_FRAME_AFTER=") + heldFrame};
    for (char** variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, "LD_PRELOAD=", 11) != 0)
            variables.emplace_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    return pid;
}

static std::string windowTitle(Display* display, Window window)
{
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data && type == utf8)
        title.assign(reinterpret_cast<char*>(data), count);
    if (data)
        XFree(data);
    char* name = nullptr;
    if (title.empty() && XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

// The root's children that are on screen, bottom to top.
static std::vector<Window> mappedWindows(Display* display)
{
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> mapped;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return mapped;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable)
            mapped.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return mapped;
}

static Window windowTitled(Display* display, const std::string& title)
{
    for (Window window : mappedWindows(display))
        if (windowTitle(display, window) == title)
            return window;
    return 0;
}

// Position on the screen and size.
struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

static Area areaOf(Display* display, Window window)
{
    XWindowAttributes attributes;
    Window child;
    Area area;
    if (XGetWindowAttributes(display, window, &attributes) &&
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &area.x, &area.y,
                              &child)) {
        area.width = attributes.width;
        area.height = attributes.height;
    }
    return area;
}

// How a channel sits in the pixels of a TrueColor screen, Xvfb's kind.
static uint8_t channel(unsigned long pixel, unsigned long mask)
{
    if (!mask)
        return 0;
    int shift = 0;
    while (!(mask >> shift & 1))
        ++shift;
    const unsigned long max = mask >> shift;
    return static_cast<uint8_t>((pixel >> shift & max) * 255 / max);
}

static RgbPicture screen(Display* display)
{
    XWindowAttributes root;
    XGetWindowAttributes(display, DefaultRootWindow(display), &root);
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, root.width, root.height,
                              AllPlanes, ZPixmap);
    RgbPicture picture;
    if (!image)
        return picture;
    picture.width = image->width;
    picture.height = image->height;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            picture.rgb.push_back(channel(pixel, image->red_mask));
            picture.rgb.push_back(channel(pixel, image->green_mask));
            picture.rgb.push_back(channel(pixel, image->blue_mask));
        }
    XDestroyImage(image);
    return picture;
}

// How many colours the area shows: a window drawn in is more than one.
static size_t coloursIn(const RgbPicture& picture, const Area& area)
{
    std::set<uint32_t> colours;
    for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, picture.height); ++y)
        for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, picture.width); ++x) {
            const uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            colours.insert(uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
        }
    return colours.size();
}

// The screen once two looks a tenth of a second apart find it the same and
// ready says it shows what is awaited; an empty picture if it never does.
static RgbPicture settledScreen(Display* display,
                                const std::function<bool(const RgbPicture&)>& ready)
{
    RgbPicture last, settled;
    waitUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const RgbPicture now = screen(display);
        if (!now.rgb.empty() && now.rgb == last.rgb && ready(now))
            settled = now;
        last = now;
        return !settled.rgb.empty();
    });
    return settled;
}

static void movePointer(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
}

static bool fail(const char* what)
{
    std::fprintf(stderr, "capture-program: %s\n", what);
    return false;
}

static bool save(const std::string& path, const RgbPicture& picture)
{
    return writePng(path, picture) || fail(("cannot write " + path).c_str());
}

static bool captureMenu(Display* display, const std::string& path)
{
    Window main = 0;
    if (!waitUntil([&] { return (main = windowTitled(display, "17 - Texture Mapping")) != 0; }))
        return fail("no main window");
    // The cube turns until the held frame, so a still screen shows that one.
    const Area window = areaOf(display, main);
    if (settledScreen(display, [&](const RgbPicture& p) {
            return coloursIn(p, window) > 1;
        }).rgb.empty())
        return fail("the window never holds still");

    // freeglut's menus bypass the window manager: override-redirect windows.
    const std::vector<Window> before = mappedWindows(display);
    movePointer(display, window.x + 40, window.y + 40);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XSync(display, False);
    Window menu = 0;
    waitUntil([&] {
        for (Window candidate : mappedWindows(display))
            if (std::find(before.begin(), before.end(), candidate) == before.end())
                menu = candidate;
        return menu != 0;
    });
    if (!menu)
        return fail("no menu");

    // A menu just opened stays black until the pointer moves over it.
    const Area area = areaOf(display, menu);
    movePointer(display, area.x + area.width / 2, area.y + area.height / 4);
    const RgbPicture picture =
        settledScreen(display, [&](const RgbPicture& p) { return coloursIn(p, area) > 2; });
    return !picture.rgb.empty() ? save(path, picture) : fail("the menu is never drawn");
}

// The one "Error" box, drawn, in a screen other than unlike: a box just
// mapped shows its plain background until SDL has drawn its text.
static RgbPicture errorBox(Display* display, const RgbPicture& unlike, Window& box)
{
    return settledScreen(display, [&](const RgbPicture& p) {
        box = windowTitled(display, "Error");
        return box && p.rgb != unlike.rgb && coloursIn(p, areaOf(display, box)) > 2;
    });
}

// SDL's box takes Return for its only button.
static void pressOk(Display* display, Window box)
{
    const Area area = areaOf(display, box);
    movePointer(display, area.x + area.width / 2, area.y + area.height / 2);
    const KeyCode code = XKeysymToKeycode(display, XK_Return);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
}

// Ends once the program has ended, which ended then says.
static bool captureErrorBoxes(Display* display, const std::string& firstPath,
                              const std::string& secondPath, pid_t program, bool& ended)
{
    Window box = 0;
    const RgbPicture first = errorBox(display, RgbPicture(), box);
    if (first.rgb.empty())
        return fail("no error box");
    if (!save(firstPath, first))
        return false;
    pressOk(display, box);
    const RgbPicture second = errorBox(display, first, box);
    if (second.rgb.empty())
        return fail("no second error box");
    if (!save(secondPath, second))
        return false;
    pressOk(display, box);

    int status = 0;
    ended = waitUntil([&] { return waitpid(program, &status, WNOHANG) == program; });
    if (!ended)
        return fail("the program does not end after its boxes");
    return (WIFEXITED(status) && WEXITSTATUS(status) == 1) ||
           fail("the program did not end with exit code 1");
}

static int ignoreError(Display*, XErrorEvent*)
{
    return 0;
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
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        fail("cannot open the display");
        return 1;
    }
    // Windows may vanish while they are looked at.
    XSetErrorHandler(ignoreError);

    const pid_t program = launch(argv[2]);
    bool done = false, ended = false;
    if (program < 0)
        fail("cannot run the program");
    else if (command == "menu")
        done = captureMenu(display, argv[3]);
    else
        done = captureErrorBoxes(display, argv[3], argv[4], program, ended);
    // The program with its menu open runs until it is ended here.
    if (program > 0 && !ended) {
        kill(program, SIGTERM);
        waitpid(program, nullptr, 0);
    }
    XCloseDisplay(display);
    return done ? 0 : 1;
}
