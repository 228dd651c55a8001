// What the end-to-end tests and the soak's hands expect of the toolkit's
// menu on each desktop the driver runs the program in: one row a desktop.
#pragma once

#include "tools/looks/shot_measures.h"
#include "tools/driver/x11_driver.h"

#include <optional>
#include <utility>

// Where the menu still hears the pointer while the button that opened it on
// the window is held.
enum class DragReach { screen, window };

struct ToolkitExpectations {
    DesktopKind desktop;
    // Whether the menu's entry goes dark again when the pointer leaves the
    // menu.
    bool menuUnlightsWhenPointerLeaves;
    // Whether the entry under the pointer is drawn brighter than the
    // others, or darker.
    bool litMenuEntryIsBrighter;
    // Whether a click on the menu's own border closes it; where it does not,
    // a click on the window's title bar does.
    bool borderClickClosesMenu;
    DragReach dragReach;
};

// The row of the desktop the driver runs the programs in.
const ToolkitExpectations& toolkitExpectations();

// Where a click closes the window's open menu without choosing an entry:
// (x, y), a point of the menu's border, or a point of the window's title
// bar off the menu where a border click would not close it.
std::pair<int, int> menuClosingPoint(Display* display, Window window, const Geometry& menu, int x,
                                     int y);

// The part of the screen where the menu still hears the pointer while the
// button that opened it on the window is held.
std::optional<Geometry> dragReach(Display* display, Window window);
