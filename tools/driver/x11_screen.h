// What an X server's screen shows, through Xlib alone: where windows lie,
// their pixels as a person sees them, and plain windows painted by the
// server. x11-screenshot saves the screen with it; the X11 driver
// (x11_driver.h) builds on it.
#pragma once

#include "tools/pictures/pictures.h"

#include <optional>
#include <vector>

// Xlib's own two types, named here so that its macros (None, Bool, Status
// and more) stay out of the callers, where they break GoogleTest.
using Display = struct _XDisplay;
using Window = unsigned long;

Window rootWindow(Display* display);
bool isMapped(Display* display, Window window);

// Position relative to the root window, and size, without the border.
struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};
std::optional<Geometry> windowGeometry(Display* display, Window window);

// What the window shows on screen, as a person sees it, less any part
// beyond the screen's edges, row by row from the top-left corner; empty if
// it cannot be read.
RgbPicture screenshot(Display* display, Window window);

// Maps a plain window of one colour, which the server paints itself: a
// picture known in advance, for tests of programs that read the screen, or
// another program's window beside theirs. Under a window manager it lies
// where the manager places it.
std::optional<Window> showPlainWindow(Display* display, const Geometry& geometry, Rgb colour);
