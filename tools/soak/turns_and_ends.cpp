// The final check of the scripts that run the program for long, made as
// the end-to-end tests make it: on $DISPLAY the program's window keeps
// drawing, and Up, pressed with the pointer in it, takes the window away.
//
// Usage: turns-and-ends
// Exits 0 once the window has gone after Up; 1, saying what, when there is
// no window, it does not keep drawing, or it stays. The caller, whose child
// the program is, reads its exit code.
#include "app/program_window.h"
#include "tools/looks/cube_shots.h"
#include "tools/driver/x11_driver.h"

#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>

// Generous, so that a loaded two-core machine still passes; they only stop
// a check that hangs.
static const Timeout windowTimeout = std::chrono::seconds(30);
static const Timeout exitTimeout = std::chrono::seconds(15);

static int fail(const char* what)
{
    std::fprintf(stderr, "turns-and-ends: %s\n", what);
    return 1;
}

int main(int argc, char**)
{
    const char* name = std::getenv("DISPLAY");
    if (argc != 1 || !name) {
        std::fprintf(stderr, "usage: turns-and-ends, with DISPLAY set\n");
        return 2;
    }
    Display* display = connectTo(name);
    if (!display)
        return fail("cannot connect to $DISPLAY");
    const std::optional<Window> window = waitForWindow(display, mainWindowTitle, windowTimeout);
    if (!window)
        return fail("the program's window is not there");
    if (!keepsDrawing(display, *window, windowTimeout))
        return fail("the window shows the same picture: the cube does not turn");
    // Without a window manager the keyboard goes to the window under the
    // pointer.
    const std::optional<Geometry> geometry = windowGeometry(display, *window);
    if (!geometry)
        return fail("the window went away before Up");
    movePointer(display, geometry->x + geometry->width / 2, geometry->y + geometry->height / 2);
    pressKey(display, XK_Up);
    if (!waitUntil([&] { return mappedTopLevelWindows(display, mainWindowTitle).empty(); },
                   exitTimeout))
        return fail("the window stays after Up");
    disconnect(display);
    std::printf("turns-and-ends: the window turned, and went on Up\n");
    return 0;
}
