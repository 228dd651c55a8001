// Drives real programs on a real X server, for the end-to-end tests and for
// the figures of the program's windows: child processes, top-level windows,
// GL visuals and synthetic input through XTest, besides the X server of
// x11_server.h and the screen's pixels of x11_screen.h.
#pragma once

#include "tools/driver/wait.h"
#include "tools/driver/x11_screen.h"
#include "tools/driver/x11_server.h"

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Opens a connection that survives errors about windows that vanish while
// they are being looked at: the programs it drives create and destroy them at
// will.
Display* connectTo(const std::string& display);
void disconnect(Display* display);

// A child process. exitCode is its exit status once it has been reaped, or
// 128 + the signal that ended it.
struct Child {
    pid_t pid = -1;
    std::optional<int> exitCode;
    std::string logPath;
};

// Runs program with args and DISPLAY set to display, through the build's
// emulator when it is a cross-build; its standard output and error go to
// logPath. A program that cannot be run ends with 127 (with 1 under qemu,
// which reports it). Each of variables, NAME=value, is set in its
// environment too, in place of any variable of the same name.
bool launch(Child& child, const std::string& program, const std::vector<std::string>& args,
            const std::string& display, const std::string& logPath,
            const std::vector<std::string>& variables = {});
// Runs words as they are, a program of this machine's own (a window
// manager, say) that no emulator stands before.
bool launchHostProgram(Child& child, const std::vector<std::string>& words,
                       const std::string& display, const std::string& logPath);
// Starts openbox, a real window manager, with its default settings, and
// returns once it manages the screen and frames new windows; it then frames
// and places each new window as on a person's desktop.
bool startWindowManager(Child& child, const std::string& display, const std::string& logPath);
// Reaps the child if it has ended; says whether it is still running.
bool isRunning(Child& child);
// Waits for the child to end: its exit code, or none on timeout.
std::optional<int> waitForExit(Child& child, Timeout timeout);
// Kills the child if it still runs and reaps it.
void stopChild(Child& child);
std::string childOutput(const Child& child);

// Programs' top-level windows: the root's own children, or under a window
// manager, the windows inside the frames it gives them (under Wine, see
// wine_desktop.cpp). _NET_WM_NAME is preferred to WM_NAME, as a window manager
// would.
std::string windowTitle(Display* display, Window window);
std::vector<Window> mappedTopLevelWindows(Display* display, const std::string& title);
// The first mapped top-level window with that title.
std::optional<Window> waitForWindow(Display* display, const std::string& title, Timeout timeout);
// Every window with that title, mapped or not, however deep: what a program
// made, where waitForWindow finds nothing.
std::vector<Window> windowsTitled(Display* display, const std::string& title);

// The window's WM_CLASS: its instance name and its class.
std::optional<std::pair<std::string, std::string>> windowClass(Display* display, Window window);
// The window's _NET_WM_ICON as it lies: for each image its width, its
// height, then its pixels as ARGB, row by row from the top.
std::vector<unsigned long> windowIcon(Display* display, Window window);
// Sets the screen's resources, as xrdb does and as programs read them when
// they connect: lines such as "Xft.dpi: 192".
void setScreenResources(Display* display, const std::string& resources);

// What GL can draw into the window, read from its visual.
struct GlVisual {
    bool rgba = false, doubleBuffered = false;
    int depthBits = 0;
};
std::optional<GlVisual> glVisualOf(Display* display, Window window);

// GL_MAX_TEXTURE_SIZE of the server's GL, through a context of its own.
std::optional<int> glMaxTextureSize(Display* display);

// Pop-up menus and similar windows that bypass the window manager.
std::vector<Window> mappedOverrideRedirectWindows(Display* display);

// Synthetic input through XTest, as if from the real devices; each call
// returns once the server has taken it. Positions are relative to the root.
void movePointer(Display* display, int x, int y);
void pressButton(Display* display, unsigned button);
void releaseButton(Display* display, unsigned button);
void pressKey(Display* display, unsigned long keysym);
// Presses and releases keysym while held, a modifier such as XK_Shift_L, is
// down; with held 0, as pressKey.
void pressKeyHolding(Display* display, unsigned long held, unsigned long keysym);
// Whether this client, as any other program might (a game, a screen
// locker, a window manager's key binding), can grab the keyboard, or the
// pointer, on the root; false while another client holds it. A grab this
// call takes is let go at once.
bool canGrabKeyboard(Display* display);
bool canGrabPointer(Display* display);
// Gives the keyboard's focus to window, one of this client's own, presses
// keysym and waits for the window to hear it: false when the key went
// elsewhere, as to a client that holds the keyboard.
bool keyReaches(Display* display, Window window, unsigned long keysym, Timeout timeout);
// Presses button with the pointer at (x, y) and waits for the menu the press
// opens: a pop-up window (override-redirect) that was not mapped before,
// with one of its corners at the pointer.
std::optional<Window> openPopUp(Display* display, int x, int y, unsigned button, Timeout timeout);

// Moves and sizes the window as a person would, to (x, y) and width x
// height on the root, and waits until the server has done it. Where the
// system draws the frame (Wine), as near to that as dragging the title bar
// and the corner gets it, frame on the screen.
void placeWindow(Display* display, Window window, int x, int y, int width, int height);
// Whether a window may be unmapped and mapped from outside the program, as
// a window manager does; Wine's may not.
bool windowsCanBeUnmapped();

// Which desktop the driven programs run in, chosen once from the launcher:
// an X server, bare or with a window manager, or Wine's desktop.
enum class DesktopKind { xServer, wine };
DesktopKind desktopKind();

// Where a click on the window's title bar lands on the caption alone, clear
// of the system menu's box and of the buttons: a row one pixel high on the
// root. None where the system draws no title bar of its own (on an X server,
// where a window manager's frame is the manager's).
std::optional<Geometry> captionSpan(Display* display, Window window);

// The picture of a message box's body, without whatever frame the system
// draws around it.
RgbPicture boxShot(Display* display, Window box);

// Shows another program's window, as a person keeps one open beside the
// program, and gives it: on an X server a plain window of the driver's own
// at the screen's bottom-right; in Wine's desktop, which knows no other
// client's X window, Wine's notepad, run as other, moved to the screen's
// top-left corner.
std::optional<Window> showOtherProgram(Display* display, const std::string& displayName,
                                       Child& other, const std::string& logPath);

// What a window manager sends when the user closes the window.
void sendDeleteWindow(Display* display, Window window);
