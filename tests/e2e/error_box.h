// The program's error box on an X server, as the tests see it: SDL's box
// titled "Error", its line of text, and its one button.
#pragma once

#include "tools/x11/x11_driver.h"

#include <optional>
#include <utility>

// The width of the box's line of text, which lies in its upper part, above
// the button.
int errorBoxTextWidth(const RgbPicture& box);

// Waits for the one "Error" box to show its text, settled, in a picture
// other than unlike; gives its window and that picture. The text matters:
// a box just mapped shows its plain background until SDL draws.
std::optional<std::pair<Window, RgbPicture>> settledErrorBox(Display* display,
                                                                const RgbPicture& unlike = {});

// Presses the box's only button: SDL's box takes Return for it, and without
// a window manager the keyboard goes to the window under the pointer.
void pressOk(Display* display, Window box);
