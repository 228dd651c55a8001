// The error box seen on the screen; the program's fixture gives the timeout.
#include "tests/e2e/error_box.h"

#include "tests/e2e/program_fixture.h"
#include "tools/looks/shot_measures.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

// Finds the error box by polling the screen until its picture holds still, tells its maker from
// the window class, and dismisses it by keyboard. The picture settledErrorBox returns can go back
// in as unlike, so that after pressOk a caller waits for the next box.
std::ostream& operator<<(std::ostream& out, BoxMaker maker)
{
    switch (maker) {
    case BoxMaker::any:
        return out << "any box";
    case BoxMaker::sdl:
        return out << "SDL's box";
    case BoxMaker::program:
        return out << "the program's own box";
    }
    return out;
}

bool madeBy(Display* display, Window box, BoxMaker maker)
{
    if (maker == BoxMaker::any)
        return true;
    // A box with no class at all counts as SDL's, since only the program's own name makes programs
    // true.
    const auto names = windowClass(display, box);
    const bool programs = names && names->first == "texture-mapping";
    return programs == (maker == BoxMaker::program);
}

int errorBoxTextWidth(const RgbPicture& box)
{
    // Only the top two fifths are measured: 40 rows of a box 100 high.
    return inkWidth(box, 0, box.height * 2 / 5);
}

std::optional<std::pair<Window, RgbPicture>> settledErrorBox(Display* display,
                                                                const RgbPicture& unlike)
{
    std::optional<std::pair<Window, RgbPicture>> box;
    RgbPicture previous;
    waitUntil(
        [&] {
            const std::vector<Window> boxes = mappedTopLevelWindows(display, "Error");
            if (boxes.size() != 1)
                return false;
            const RgbPicture image = boxShot(display, boxes[0]);
            // previous starts empty, so at least two polls must agree before a picture counts.
            const bool settled = !image.pixels.empty() && image == previous &&
                                 errorBoxTextWidth(image) > 0 && image != unlike;
            previous = image;
            if (settled)
                box = std::make_pair(boxes[0], image);
            return settled;
        },
        windowTimeout);
    // Still empty if the wait ran out.
    return box;
}

void pressOk(Display* display, Window box)
{
    const std::optional<Geometry> geometry = windowGeometry(display, box);
    ASSERT_TRUE(geometry);
    movePointer(display, geometry->x + geometry->width / 2, geometry->y + geometry->height / 2);
    pressKey(display, XK_Return);
}
