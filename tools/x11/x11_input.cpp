// The driver's input: the pointer, buttons and keys through XTest, as if
// from the real devices.
#include "tools/x11/x11_desktop.h"

#include <X11/extensions/XTest.h>

#include <algorithm>

void movePointer(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
}

void pressButton(Display* display, unsigned button)
{
    desktop().beforePress(display);
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XSync(display, False);
}

void releaseButton(Display* display, unsigned button)
{
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
}

void pressKey(Display* display, unsigned long keysym)
{
    const KeyCode code = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
}

void pressKeyHolding(Display* display, unsigned long held, unsigned long keysym)
{
    if (held == 0) {
        pressKey(display, keysym);
        return;
    }
    const KeyCode heldCode = XKeysymToKeycode(display, held);
    XTestFakeKeyEvent(display, heldCode, True, CurrentTime);
    pressKey(display, keysym);
    XTestFakeKeyEvent(display, heldCode, False, CurrentTime);
    XSync(display, False);
}

std::optional<Window> openPopUp(Display* display, int x, int y, unsigned button, Timeout timeout)
{
    const std::vector<Window> before = mappedOverrideRedirectWindows(display);
    movePointer(display, x, y);
    pressButton(display, button);
    // freeglut puts a menu's corner at the pointer, on whichever side leaves
    // it on the screen. It reuses one window for its menus, and may map it
    // before it moves it there: until then the menu lies where it was last.
    const auto atThePointer = [&](Window candidate) {
        const std::optional<Geometry> geometry = windowGeometry(display, candidate);
        return geometry && (geometry->x == x || geometry->x + geometry->width == x) &&
               (geometry->y == y || geometry->y + geometry->height == y);
    };
    std::optional<Window> popUp;
    waitUntil(
        [&] {
            for (Window candidate : mappedOverrideRedirectWindows(display))
                if (std::find(before.begin(), before.end(), candidate) == before.end() &&
                    atThePointer(candidate)) {
                    popUp = candidate;
                    return true;
                }
            return false;
        },
        timeout);
    return popUp;
}
