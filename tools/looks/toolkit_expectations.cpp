// The toolkit's menu on each desktop, as the tests and the hands find it
// (docs/platforms.md#the-wine-desktop-as-the-driver-finds-it).
#include "tools/looks/toolkit_expectations.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

// freeglut on X draws the entry under the pointer brighter than the rest,
// unlights it when the pointer leaves, closes at a click anywhere off the
// menu and holds the pointer, hearing it anywhere. Under Wine the menu is
// drawn in the system's colours, the lit entry navy, stays lit, stays open
// at a click on its border and hears a held button's drag only over the
// program's window.
// clang-format off
static const ToolkitExpectations table[] = {
    // desktop             unlights brighter border  dragReach
    {DesktopKind::xServer, true,    true,    true,   DragReach::screen},
    {DesktopKind::wine,    false,   false,   false,  DragReach::window},
};
// clang-format on

const ToolkitExpectations& toolkitExpectations()
{
    const DesktopKind here = desktopKind();
    const auto row = std::find_if(std::begin(table), std::end(table),
                                  [&](const ToolkitExpectations& r) { return r.desktop == here; });
    // A desktop the driver knows and the table does not is the table's fault.
    if (row == std::end(table))
        std::abort();
    return *row;
}

std::pair<int, int> menuClosingPoint(Display* display, Window window, const Geometry& menu, int x,
                                     int y)
{
    if (toolkitExpectations().borderClickClosesMenu)
        return {x, y};
    const std::optional<Geometry> caption = captionSpan(display, window);
    if (!caption)
        return {x, y};
    // The first of five points along the caption that the menu does not
    // cover.
    for (int step = 0; step <= 4; ++step) {
        const int titleX = caption->x + caption->width * step / 4, titleY = caption->y;
        const bool onMenu = titleX >= menu.x && titleX < menu.x + menu.width && titleY >= menu.y &&
                            titleY < menu.y + menu.height;
        if (!onMenu)
            return {titleX, titleY};
    }
    return {x, y};
}

std::optional<Geometry> dragReach(Display* display, Window window)
{
    switch (toolkitExpectations().dragReach) {
    case DragReach::screen:
        return windowGeometry(display, rootWindow(display));
    case DragReach::window:
        return windowGeometry(display, window);
    }
    return std::nullopt;
}
