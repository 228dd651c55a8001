// The program's error box on an X server, as the tests see it: SDL's box
// titled "Error", its line of text, and its one button.
#pragma once

#include "tools/driver/x11_driver.h"

#include <optional>
#include <ostream>
#include <utility>

// Who drew a box: on Linux, SDL, or the program itself where SDL's box
// cannot show; any box passes for any, Wine's and Windows' too.
enum class BoxMaker { any, sdl, program };
std::ostream& operator<<(std::ostream& out, BoxMaker maker);
// The program's own box carries the program's WM_CLASS, as its window
// does; SDL's carries none of the program's.
bool madeBy(Display* display, Window box, BoxMaker maker);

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
