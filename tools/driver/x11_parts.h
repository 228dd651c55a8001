// What the driver's own files share and its callers need not see: starting
// processes, and walking the window tree.
#pragma once

#include "tools/driver/x11_driver.h"
#include "tools/driver/x11_spawn.h"

#include <X11/Xlib.h>

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// The words put before each program the driver starts: the build's
// emulator or Wine's launcher, or none.
std::vector<std::string> launcherWords();

std::vector<Window> childrenOf(Display* display, Window parent);
Window parentOf(Display* display, Window window);
// Whether the window's WM_CLASS names this class.
bool hasClass(Display* display, Window window, const char* name);
// The children of what top-level windows are children of on this desktop.
std::vector<Window> topLevelChildren(Display* display);
// The window a window manager manages inside the frame it gave it, if the
// top-level window is such a frame.
std::optional<Window> managedWindowIn(Display* display, Window window, Atom wmState);
