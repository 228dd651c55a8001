// The programs' desktop on an X server, bare or with a window manager: the
// program's own X window is the window, and the driver moves it and sizes it.
#include "tools/driver/x11_desktop.h"

#include <X11/Xlib.h>

static Window rootOf(Display* display)
{
    return DefaultRootWindow(display);
}

static Window itself(Display*, Window window)
{
    return window;
}

static bool nothingBeforeLaunch()
{
    return true;
}

static void nothingBeforePress(Display*) {}

static bool readyOnceMapped(Display*, Window, Timeout)
{
    return true;
}

static RgbPicture wholeWindow(Display* display, Window box)
{
    return screenshot(display, box);
}

static void moveAndSize(Display* display, Window window, int x, int y, int width, int height)
{
    XMoveResizeWindow(display, window, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    XSync(display, False);
}

// The window manager, where there is one, draws the title bar: the program
// and the driver know nothing of it.
static std::optional<Geometry> noCaption(Display*, Window)
{
    return std::nullopt;
}

// A plain window stands for any other client's: the server tells the
// program of a press on it by no other means.
static std::optional<Window> plainWindow(Display* display, const std::string&, Child&,
                                         const std::string&)
{
    const std::optional<Geometry> screen = windowGeometry(display, rootWindow(display));
    if (!screen)
        return std::nullopt;
    return showPlainWindow(display, {screen->width - 130, screen->height - 130, 120, 120},
                           Rgb{255, 255, 255});
}

// A field a line, in x11_desktop.h's order, as the other desktop's table is.
const Desktop xServerDesktop = {
    DesktopKind::xServer, // kind
    rootOf,               // topLevelParent
    itself,               // drawnPart
    itself,               // frameOf
    false,                // everyTopLevelIsPopUp
    nothingBeforeLaunch,  // beforeLaunch
    nothingBeforePress,   // beforePress
    readyOnceMapped,      // windowReady
    wholeWindow,          // boxShot
    moveAndSize,          // placeWindow
    noCaption,            // captionSpan
    true,                 // windowsCanBeUnmapped
    plainWindow,          // showOtherProgram
};
