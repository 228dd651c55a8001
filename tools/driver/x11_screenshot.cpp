// Saves the whole screen of $DISPLAY (its root window) as a PNG, so that a
// run on Xvfb leaves a picture of what a person would have seen.
//
// Usage: x11-screenshot <out.png>
#include "tools/pictures/png_file.h"
#include "tools/driver/x11_screen.h"

#include <X11/Xlib.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <out.png>\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open display %s\n", argv[0], XDisplayName(nullptr));
        return 1;
    }
    // Only a TrueColor screen's pixels carry their colour; Xvfb's default
    // 24-bit screen is one.
    const RgbPicture screen = screenshot(display, rootWindow(display));
    XCloseDisplay(display);
    if (screen.pixels.empty()) {
        std::fprintf(stderr, "%s: cannot read a TrueColor picture of the screen\n", argv[0]);
        return 1;
    }

    std::string why;
    if (!writePng(argv[1], screen, &why)) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[1], why.c_str());
        return 1;
    }
    return 0;
}
