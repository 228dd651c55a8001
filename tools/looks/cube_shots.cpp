// The cube's screenshots over time: the fixture's, and the final check of
// the scripts that run the program for long (tools/soak/turns_and_ends.cpp).
#include "tools/looks/cube_shots.h"

#include "tools/looks/shot_measures.h"

RgbPicture cubeShot(Display* display, Window window, Timeout timeout)
{
    RgbPicture image;
    waitUntil(
        [&] {
            image = screenshot(display, window);
            return !foregroundPixels(image).empty();
        },
        timeout);
    return image;
}

bool keepsDrawing(Display* display, Window window, Timeout timeout)
{
    RgbPicture last = cubeShot(display, window, timeout);
    for (int frame = 0; frame < 3; ++frame) {
        RgbPicture next;
        if (!waitUntil(
                [&] {
                    next = screenshot(display, window);
                    return !next.pixels.empty() && next != last;
                },
                timeout))
            return false;
        last = next;
    }
    return true;
}
