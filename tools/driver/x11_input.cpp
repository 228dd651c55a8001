// The driver's input: the pointer, buttons and keys through XTest, as if
// from the real devices.
#include "tools/driver/x11_desktop.h"

#include <X11/extensions/XTest.h>

#include <algorithm>

// Turns the acts of a person into XTest requests, each followed by XSync so that the server has
// processed them before the caller goes on. Button requests carry no position, so the pointer has
// to be moved first. The larger calls build on these: a modifier held around a key press, a check
// that a focused window hears a key, and a press that opens a menu, whose window is then looked
// for.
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
    // XTest takes key codes, not symbols: XK_a and XK_A usually share a key and press the same
    // one, so a shifted symbol needs pressKeyHolding.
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

bool canGrabKeyboard(Display* display)
{
    const int result = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync,
                                     GrabModeAsync, CurrentTime);
    // Does nothing when the grab failed, as a client can release only its own, so result need not
    // be tested first.
    XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    return result == GrabSuccess;
}

bool canGrabPointer(Display* display)
{
    const int result = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask,
                                    GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    return result == GrabSuccess;
}

bool keyReaches(Display* display, Window window, unsigned long keysym, Timeout timeout)
{
    // The server reports keys only to clients that selected them, so this has to precede the
    // press.
    XSelectInput(display, window, KeyPressMask);
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    pressKey(display, keysym);
    const KeyCode code = XKeysymToKeycode(display, keysym);
    XEvent event;
    const bool heard = waitUntil(
        [&] {
            // Takes matching events off the queue, so a press of another key is dropped and the
            // wait goes on.
            return XCheckTypedWindowEvent(display, window, KeyPress, &event) &&
                   event.xkey.keycode == code;
        },
        timeout);
    XSelectInput(display, window, NoEventMask);
    return heard;
}

std::optional<Window> openPopUp(Display* display, int x, int y, unsigned button, Timeout timeout)
{
    // Taken before the press, so that a pop-up already open is not mistaken for the new one.
    const std::vector<Window> before = mappedOverrideRedirectWindows(display);
    movePointer(display, x, y);
    pressButton(display, button);
    // freeglut puts a menu's corner at the pointer, on whichever side leaves
    // it on the screen. It reuses one window for its menus, and may map it
    // before it moves it there: until then the menu lies where it was last.
    const auto atThePointer = [&](Window candidate) {
        // With the pointer at (1000, 700), a menu of 120 x 80 at (880, 620) matches by its
        // bottom-right corner: 880 + 120 = 1000 and 620 + 80 = 700.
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
