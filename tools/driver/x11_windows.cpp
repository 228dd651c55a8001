// The driver's queries of the X server: connections, the programs'
// top-level windows and their titles, and a window manager's messages.
#include "tools/driver/x11_desktop.h"
#include "tools/driver/x11_parts.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstring>

// Xlib's default handler for a protocol error prints it and exits the process. Windows here belong
// to other programs and can vanish between being listed and being queried, so the error is dropped
// and the query's own return value tells the caller it failed.
static int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

// The error handler belongs to the whole process, not to one connection, so it covers connections
// opened by other means as well. The result is null when the display cannot be opened.
Display* connectTo(const std::string& display)
{
    XSetErrorHandler(ignoreError);
    return XOpenDisplay(display.c_str());
}

void disconnect(Display* display)
{
    XCloseDisplay(display);
}

// Children come in stacking order, bottommost first. An empty list means either no children or a
// window that no longer exists.
std::vector<Window> childrenOf(Display* display, Window parent)
{
    Window root, grandparent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &grandparent, &children, &count))
        return {};
    std::vector<Window> windows(children, children + count);
    if (children)
        XFree(children);
    return windows;
}

// Gives 0 when the query fails, and also for the root window, which has no parent. A result that
// differs from the root therefore does not by itself prove that the window sits in a frame.
Window parentOf(Display* display, Window window)
{
    Window root, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) && children)
        XFree(children);
    return parent;
}

// Whether the window's WM_CLASS names this class.
bool hasClass(Display* display, Window window, const char* name)
{
    XClassHint hint = {};
    if (!XGetClassHint(display, window, &hint))
        return false;
    const bool same = hint.res_class && std::strcmp(hint.res_class, name) == 0;
    // Xlib allocates the two strings separately, so each is freed by itself, and only after the
    // comparison has read them.
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    return same;
}

// A desktop may answer 0 for the parent, which counts here as having no top-level windows, so
// callers that poll simply look again.
std::vector<Window> topLevelChildren(Display* display)
{
    const Window parent = desktop().topLevelParent(display);
    return parent ? childrenOf(display, parent) : std::vector<Window>();
}

// The pair is the instance name, then the class name. A window without WM_CLASS gives nullopt,
// while a missing half becomes an empty string.
std::optional<std::pair<std::string, std::string>> windowClass(Display* display, Window window)
{
    XClassHint hint = {};
    if (!XGetClassHint(display, window, &hint))
        return std::nullopt;
    std::pair<std::string, std::string> names(hint.res_name ? hint.res_name : "",
                                              hint.res_class ? hint.res_class : "");
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    return names;
}

std::vector<unsigned long> windowIcon(Display* display, Window window)
{
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> cardinals;
    // Xlib hands a 32-bit property over as longs, whatever their size.
    if (XGetWindowProperty(display, window, icon, 0, 1 << 24, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        cardinals.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return cardinals;
}

// Replaces the whole property, so earlier resources are lost. Xlib reads it when a client
// connects, so it has to be set before the program starts; the sync makes sure the server has it
// on return.
void setScreenResources(Display* display, const std::string& resources)
{
    XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                    static_cast<int>(resources.size()));
    XSync(display, False);
}

std::string windowTitle(Display* display, Window window)
{
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // The length counts 4-byte units, so at most 4096 bytes of a title are read.
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        std::string title(reinterpret_cast<char*>(data), count);
        XFree(data);
        // A property of another type comes back with its real type and no items, so the title
        // falls through to WM_NAME. An empty UTF-8 title is still an answer and is returned as it
        // is.
        if (type == utf8)
            return title;
    }
    XTextProperty name;
    if (!XGetWMName(display, window, &name) || !name.value)
        return {};
    // These bytes are returned as stored, without conversion from the encoding the property names.
    std::string title(reinterpret_cast<char*>(name.value), name.nitems);
    XFree(name.value);
    return title;
}

// Each top-level window, or the program's window inside it when it is a
// window manager's frame.
static std::vector<Window> programWindows(Display* display)
{
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    std::vector<Window> windows;
    for (Window child : topLevelChildren(display))
        windows.push_back(managedWindowIn(display, child, wmState).value_or(child));
    return windows;
}

// The title must match exactly. Mapping and title are checked on the program's window, but the
// desktop's drawn part of it is what is returned. The order is that of the top-level stack,
// bottommost first.
std::vector<Window> mappedTopLevelWindows(Display* display, const std::string& title)
{
    std::vector<Window> found;
    for (Window window : programWindows(display))
        if (isMapped(display, window) && windowTitle(display, window) == title)
            found.push_back(desktop().drawnPart(display, window));
    return found;
}

// Anywhere below the root, mapped or not.
static void collectTitled(Display* display, Window parent, const std::string& title,
                          std::vector<Window>& found)
{
    for (Window child : childrenOf(display, parent)) {
        if (windowTitle(display, child) == title)
            found.push_back(child);
        // The search goes on below a match, so nested windows with the same title are all listed,
        // outer before inner.
        collectTitled(display, child, title, found);
    }
}

std::vector<Window> windowsTitled(Display* display, const std::string& title)
{
    std::vector<Window> found;
    collectTitled(display, DefaultRootWindow(display), title, found);
    return found;
}

// Finding the window and its becoming ready each get the full timeout, so the call can take about
// twice as long. Of several matches the one lowest in the stack is taken.
std::optional<Window> waitForWindow(Display* display, const std::string& title, Timeout timeout)
{
    std::optional<Window> found;
    waitUntil(
        [&] {
            const std::vector<Window> windows = mappedTopLevelWindows(display, title);
            if (!windows.empty())
                found = windows.front();
            return found.has_value();
        },
        timeout);
    if (found && !desktop().windowReady(display, *found, timeout))
        return std::nullopt;
    return found;
}

// Looks at the top-level windows themselves, not inside frames, since a window manager leaves
// override-redirect windows unframed. Where the desktop counts every top-level window as a pop-up,
// the flag is not needed.
std::vector<Window> mappedOverrideRedirectWindows(Display* display)
{
    std::vector<Window> found;
    for (Window window : topLevelChildren(display)) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable &&
            (attributes.override_redirect || desktop().everyTopLevelIsPopUp))
            found.push_back(window);
    }
    return found;
}

void sendDeleteWindow(Display* display, Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = desktop().frameOf(display, window);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window. This only asks the program to close: the sync waits for the server, not for the
    // program to act.
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XSync(display, False);
}
