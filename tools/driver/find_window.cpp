// Finds a program's window for a script as the end-to-end tests find it
// (mappedTopLevelWindows in x11_driver.h), so that a script and a test never
// disagree on whether the window is there. It only looks: waitForWindow
// would also make the window ready, which in Wine's desktop is a click on
// its title bar, and the driver the script starts next clicks there too; two
// clicks that close together are a double-click, which maximizes it.
//
// Usage: find-window [--gone] TITLE SECONDS
//   waits up to SECONDS for a mapped top-level window titled exactly TITLE
//   on $DISPLAY and prints its id; with --gone, waits until no window of
//   that title is left, mapped or not.
// Exits 0 when that came about in time, 1 when it did not or $DISPLAY
// cannot be reached, and 2 on wrong arguments.
#include "tools/driver/x11_driver.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// SECONDS: a number of seconds, whole or not, from 0 up to a day.
static bool readSeconds(const char* text, Timeout& timeout)
{
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > 86400)
        return false;
    timeout = Timeout(static_cast<Timeout::rep>(seconds * 1000));
    return true;
}

int main(int argc, char** argv)
{
    const bool gone = argc > 1 && std::strcmp(argv[1], "--gone") == 0;
    const int first = gone ? 2 : 1;
    Timeout timeout{};
    const char* name = std::getenv("DISPLAY");
    if (argc != first + 2 || !readSeconds(argv[first + 1], timeout) || !name) {
        std::fprintf(stderr, "usage: find-window [--gone] TITLE SECONDS, with DISPLAY set\n");
        return 2;
    }
    const std::string title = argv[first];
    Display* display = connectTo(name);
    if (!display) {
        std::fprintf(stderr, "find-window: cannot connect to %s\n", name);
        return 1;
    }
    int code = 1;
    std::vector<Window> found;
    if (gone) {
        if (waitUntil([&] { return windowsTitled(display, title).empty(); }, timeout))
            code = 0;
        else
            std::fprintf(stderr, "find-window: \"%s\" is still there\n", title.c_str());
    } else if (waitUntil(
                   [&] {
                       found = mappedTopLevelWindows(display, title);
                       return !found.empty();
                   },
                   timeout)) {
        std::printf("%lu\n", static_cast<unsigned long>(found.front()));
        code = 0;
    } else {
        std::fprintf(stderr, "find-window: no window \"%s\"\n", title.c_str());
    }
    disconnect(display);
    return code;
}
