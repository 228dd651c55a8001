// The error box drawn with Xlib alone. Its text is set in "fixed", the core
// protocol's default font, which every X server holds, its built-in fonts
// alone included (a server that lacks it refuses to start), so this box
// shows wherever the program's window can. Return, Enter, Escape, space, a
// click on OK and the window manager's close button each dismiss it.
#include "platform/linux/x11_message_box.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace {

const int margin = 12;
const int minimumWidth = 200;
const int minimumButtonWidth = 64;

// The box's parts, laid out once from the font's measures.
struct Layout {
    int width, height;
    int textX, textBaseline;
    XRectangle button;
    int buttonTextX, buttonTextBaseline;
};

Layout layOut(XFontStruct* font, const char* text, const char* button)
{
    const int line = font->ascent + font->descent;
    const int textWidth = XTextWidth(font, text, int(std::strlen(text)));
    const int buttonTextWidth = XTextWidth(font, button, int(std::strlen(button)));
    Layout layout{};
    layout.width = std::max(minimumWidth, textWidth + 2 * margin);
    layout.textX = (layout.width - textWidth) / 2;
    layout.textBaseline = margin + font->ascent;
    const int buttonWidth = std::max(minimumButtonWidth, buttonTextWidth + 2 * margin);
    const int buttonHeight = line + margin;
    // The text sits in the top third, the button well below it, as in SDL's.
    const int buttonY = margin + line + 2 * margin;
    layout.button = {short((layout.width - buttonWidth) / 2), short(buttonY),
                     static_cast<unsigned short>(buttonWidth),
                     static_cast<unsigned short>(buttonHeight)};
    layout.buttonTextX = layout.button.x + (buttonWidth - buttonTextWidth) / 2;
    layout.buttonTextBaseline = buttonY + margin / 2 + font->ascent;
    layout.height = buttonY + buttonHeight + margin;
    return layout;
}

// The WM_CLASS the program's own window carries: the program's name, and
// that name with its first letter capitalised, so that docks group the box
// with the window.
void nameClass(Display* display, Window box)
{
    std::string name = program_invocation_short_name;
    std::string className = name;
    if (!className.empty() && className[0] >= 'a' && className[0] <= 'z')
        className[0] = char(className[0] - 'a' + 'A');
    XClassHint hint;
    hint.res_name = name.data();
    hint.res_class = className.data();
    XSetClassHint(display, box, &hint);
}

// A dialog of fixed size, titled caption, that the window manager closes by
// asking.
Window createBox(Display* display, const Layout& layout, const char* caption, Atom deleteWindow)
{
    const int screen = DefaultScreen(display);
    const int x = (DisplayWidth(display, screen) - layout.width) / 2;
    const int y = (DisplayHeight(display, screen) - layout.height) / 2;
    const Window box = XCreateSimpleWindow(
        display, RootWindow(display, screen), x, y, unsigned(layout.width), unsigned(layout.height),
        0, BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, box, caption);
    XChangeProperty(display, box, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(caption), int(std::strlen(caption)));
    nameClass(display, box);
    const Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(display, box, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog), 1);
    XSizeHints* size = XAllocSizeHints();
    size->flags = USPosition | USSize | PMinSize | PMaxSize;
    size->x = x;
    size->y = y;
    size->width = size->min_width = size->max_width = layout.width;
    size->height = size->min_height = size->max_height = layout.height;
    XSetWMNormalHints(display, box, size);
    XFree(size);
    XSetWMProtocols(display, box, &deleteWindow, 1);
    XSelectInput(display, box, ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask);
    return box;
}

void draw(Display* display, Window box, GC gc, const Layout& layout, const char* text,
          const char* button)
{
    XClearWindow(display, box);
    XDrawString(display, box, gc, layout.textX, layout.textBaseline, text, int(std::strlen(text)));
    XDrawRectangle(display, box, gc, layout.button.x, layout.button.y, layout.button.width - 1u,
                   layout.button.height - 1u);
    XDrawString(display, box, gc, layout.buttonTextX, layout.buttonTextBaseline, button,
                int(std::strlen(button)));
}

bool dismisses(const XEvent& event, const Layout& layout, Atom deleteWindow)
{
    switch (event.type) {
    case KeyPress: {
        XKeyEvent key = event.xkey;
        const KeySym symbol = XLookupKeysym(&key, 0);
        return symbol == XK_Return || symbol == XK_KP_Enter || symbol == XK_Escape ||
               symbol == XK_space;
    }
    case ButtonRelease: {
        const XRectangle& b = layout.button;
        return event.xbutton.button == Button1 && event.xbutton.x >= b.x &&
               event.xbutton.x < b.x + b.width && event.xbutton.y >= b.y &&
               event.xbutton.y < b.y + b.height;
    }
    case ClientMessage:
        return event.xclient.format == 32 && Atom(event.xclient.data.l[0]) == deleteWindow;
    default:
        return false;
    }
}

} // namespace

bool showX11MessageBox(const char* caption, const char* text)
{
    // A connection of the box's own, apart from the toolkit's.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XFontStruct* font = XLoadQueryFont(display, "fixed");
    if (!font) {
        XCloseDisplay(display);
        return false;
    }
    const char* const button = "OK";
    const Layout layout = layOut(font, text, button);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    const Window box = createBox(display, layout, caption, deleteWindow);
    const int screen = DefaultScreen(display);
    XGCValues values;
    values.font = font->fid;
    values.foreground = BlackPixel(display, screen);
    const GC gc = XCreateGC(display, box, GCFont | GCForeground, &values);
    XMapRaised(display, box);

    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0)
            draw(display, box, gc, layout, text, button);
        else if (dismisses(event, layout, deleteWindow))
            break;
    }
    XFreeGC(display, gc);
    XDestroyWindow(display, box);
    XFreeFont(display, font);
    XCloseDisplay(display);
    return true;
}
