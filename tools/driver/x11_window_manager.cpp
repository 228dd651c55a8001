// The window manager the driver starts, openbox, and the frames it puts
// programs' windows in: what a person's desktop on X does besides the server.
#include "tools/driver/x11_parts.h"

#include <X11/Xatom.h>

// A window manager that follows the EWMH names itself on the root through
// _NET_SUPPORTING_WM_CHECK once it has taken the screen over.
static bool windowManagerRunning(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const bool found =
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        count == 1;
    if (data)
        XFree(data);
    return found;
}

// A window mapped while openbox is still starting can stay unmapped until
// some other event reaches it, so the driver waits until openbox frames a
// window of its own, waking it with a property change on the root, before
// it says the manager is running: as on a person's desktop, whose manager
// has long been running when a program starts
// (docs/platforms.md#openbox-as-the-tests-window-manager-starts).
static bool managesNewWindows(Display* display, Child& child)
{
    const Window root = DefaultRootWindow(display);
    const Window probe = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    XMapWindow(display, probe);
    const Atom wake = XInternAtom(display, "_TEXTURE_MAPPING_WAKE", False);
    const bool framed = waitUntil(
        [&] {
            XChangeProperty(display, root, wake, XA_CARDINAL, 32, PropModeReplace, nullptr, 0);
            XSync(display, False);
            return isRunning(child) && parentOf(display, probe) != root && isMapped(display, probe);
        },
        std::chrono::seconds(30));
    XDeleteProperty(display, root, wake);
    XDestroyWindow(display, probe);
    XSync(display, False);
    return framed;
}

bool startWindowManager(Child& child, const std::string& display, const std::string& logPath)
{
    if (!launchHostProgram(child, {"openbox", "--sm-disable"}, display, logPath))
        return false;
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        return false;
    const bool running =
        waitUntil([&] { return isRunning(child) && windowManagerRunning(connection); },
                  std::chrono::seconds(30)) &&
        managesNewWindows(connection, child);
    XCloseDisplay(connection);
    return running;
}

// A window manager marks each program's window that it manages with
// WM_STATE (ICCCM 4.1.3.1) and puts it inside a frame of its own, somewhere
// below the root: the window with the mark, searched for from window down.
std::optional<Window> managedWindowIn(Display* display, Window window, Atom wmState)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const bool marked = XGetWindowProperty(display, window, wmState, 0, 0, False, AnyPropertyType,
                                           &type, &format, &count, &after, &data) == Success &&
                        type != 0;
    if (data)
        XFree(data);
    if (marked)
        return window;
    for (Window child : childrenOf(display, window))
        if (const std::optional<Window> found = managedWindowIn(display, child, wmState))
            return found;
    return std::nullopt;
}
