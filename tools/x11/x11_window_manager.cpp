// The window manager the driver starts, openbox, and the frames it puts
// programs' windows in: what a person's desktop on X does besides the server.
#include "tools/x11/x11_parts.h"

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

// openbox 3.6.1, as it starts, reads the events that have come in so far
// into a queue of its own while it waits for a timestamp (next_time in its
// event.c), after it has named itself on the root; its main loop then waits
// on the X connection alone. A window whose map request comes in those
// moments stays unmapped until some other event reaches openbox, and the
// program waits in glutCreateWindow for it. Measured: openbox stopped as it
// named itself, the program started, openbox let go 1 s later: 6 runs of
// 6 left the window unmapped 3 s on, and a property changed on the root
// then mapped it at once. A person's window manager has long been running
// when a program starts; so the driver maps a window of its own, changing a
// property on the root to wake openbox, until openbox has framed and mapped
// it: from then on its main loop hears each map request as it comes, and it
// holds no grab of the server for that window (it grabs the server while
// it maps a frame).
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
