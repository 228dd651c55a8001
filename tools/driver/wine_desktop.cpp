// The programs' desktop under Wine: programs that the build starts through
// wine run in a Wine desktop, which the Windows stage sets in its prefix,
// and every way in which their windows differ from those on an X server
// lies here. Each rule below rests on what Wine was seen to do
// (docs/platforms.md#the-wine-desktop-as-the-driver-finds-it).
#include "tools/driver/x11_desktop.h"
#include "tools/driver/x11_parts.h"

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <thread>

// A message box's frame, the same on every Wine; the caption's height under
// it differs between versions, so it is read from the window at hand.
static const int wineBoxFrame = 3;
// Where the title bar is gripped, from the frame's left edge: a point that
// stays put while the window is sized by its corner, short of the buttons
// of the narrowest window the driver makes and beyond the system menu's
// box. And how far clear of that box a click closes the menu.
static const int wineTitleBarGrip = 56, wineTitleBarClear = 4;
static const Timeout wineServerTimeout = std::chrono::seconds(30);
// How long Wine may take to carry out a drag; a drag it refuses leaves the
// window where it was, which the caller sees.
static const Timeout wineDragTimeout = std::chrono::seconds(2);

// What top-level windows are children of: the Wine desktop's window, once it
// is there, found by its class, explorer.exe, since its title changes with
// Wine's version.
static Window desktopWindow(Display* display)
{
    for (Window window : childrenOf(display, DefaultRootWindow(display)))
        if (hasClass(display, window, "explorer.exe"))
            return window;
    return 0;
}

// What the program draws into: the child X window that Wine makes for GL,
// or where there is none (a message box), the window itself.
static Window glChild(Display* display, Window topLevel)
{
    const std::vector<Window> children = childrenOf(display, topLevel);
    return children.empty() ? topLevel : children.front();
}

// The X window of Wine's frame around a window the driver handed out.
static Window wineFrame(Display* display, Window window)
{
    const Window desktop = desktopWindow(display);
    const Window parent = parentOf(display, window);
    return parent && parent != desktop ? parent : window;
}

// Where the title bar of a window the driver handed out lies on the root:
// the row through its middle, and the right end of the system menu's box at
// its left, which a click there opens, holding the program in its loop. The
// caption lies between the frame's edge, as thick above as at the side, and
// the top of what the program draws; the box is as wide as the caption is
// tall, so it is measured from the window, never taken as a constant.
struct TitleBar {
    int middle, iconEnd;
};

static std::optional<TitleBar> titleBar(Display* display, Window window)
{
    const std::optional<Geometry> frame = windowGeometry(display, wineFrame(display, window));
    const std::optional<Geometry> drawn = windowGeometry(display, window);
    if (!frame || !drawn)
        return std::nullopt;
    const int edge = drawn->x - frame->x, caption = drawn->y - frame->y - edge;
    return TitleBar{frame->y + edge + caption / 2, frame->x + edge + caption};
}

// Two presses close in time and place make a double-click, which on a title
// bar maximizes the window, so under Wine a press where the last one was
// waits until it cannot make one.
static const auto doubleClickTime = std::chrono::milliseconds(600);
static const int doubleClickReach = 8;

// Waits until a press where the pointer is cannot make a double-click with
// the last.
static void keepPressesApart(Display* display)
{
    static std::chrono::steady_clock::time_point lastPress;
    static int lastX = -1000, lastY = -1000;
    Window root, child;
    int x = 0, y = 0, windowX, windowY;
    unsigned mask;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY,
                  &mask);
    const auto since = std::chrono::steady_clock::now() - lastPress;
    if (std::abs(x - lastX) <= doubleClickReach && std::abs(y - lastY) <= doubleClickReach &&
        since < doubleClickTime)
        std::this_thread::sleep_for(doubleClickTime - since);
    lastPress = std::chrono::steady_clock::now();
    lastX = x;
    lastY = y;
}

// Waits until the window's frame stops changing: Wine may still be carrying
// out a drag when it has reached what was asked for, or given up short of it.
static void settle(Display* display, Window frame)
{
    std::optional<Geometry> last;
    int same = 0;
    waitUntil(
        [&] {
            const std::optional<Geometry> now = windowGeometry(display, frame);
            same = now && last && now->x == last->x && now->y == last->y &&
                           now->width == last->width && now->height == last->height
                       ? same + 1
                       : 0;
            last = now;
            return same >= 5;
        },
        wineDragTimeout);
}

// Drags part of a window's frame with button 1 by (dx, dy), through a point
// halfway, and sends each event only once the window has followed the last
// as followed says, then lets go once it has settled, as a person's hand
// does: Wine reads an event that comes before it has moved the window for
// the last one as shifted by that move, and moves the window as far again,
// off the screen.
static void drag(Display* display, Window frame, int fromX, int fromY, int dx, int dy,
                 const std::function<bool(int, int)>& followed)
{
    movePointer(display, fromX, fromY);
    pressButton(display, 1);
    for (const std::pair<int, int>& step :
         {std::make_pair(dx / 2, dy / 2), std::make_pair(dx, dy)}) {
        movePointer(display, fromX + step.first, fromY + step.second);
        waitUntil([&] { return followed(step.first, step.second); }, wineDragTimeout);
    }
    settle(display, frame);
    releaseButton(display, 1);
}

// A program starts once the last one's Wine server has ended.
static bool afterTheLastWineServer()
{
    const pid_t server = spawn({"wineserver", "-w"}, environmentWith({}), "/dev/null", -1, SIGKILL);
    int status;
    if (server < 0)
        return false;
    if (!waitUntil([&] { return waitpid(server, &status, WNOHANG) == server; },
                   wineServerTimeout)) {
        endProcess(server);
        return false;
    }
    return true;
}

// A window is ready once it shows something besides the desktop's colour,
// and it is then made the active one by a click on its title bar, away from
// the system menu's box and the buttons, so that it has the keyboard.
static bool activated(Display* display, Window window, Timeout timeout)
{
    const RgbPicture desktop = screenshot(display, desktopWindow(display));
    const Rgb background = desktop.pixels.empty() ? Rgb{} : desktop.pixels.back();
    if (!waitUntil(
            [&] {
                const RgbPicture image = screenshot(display, window);
                return std::any_of(image.pixels.begin(), image.pixels.end(),
                                   [&](const Rgb& pixel) { return !(pixel == background); });
            },
            timeout))
        return false;
    const std::optional<Geometry> frame = windowGeometry(display, wineFrame(display, window));
    const std::optional<TitleBar> bar = titleBar(display, window);
    if (frame && bar) {
        movePointer(display, frame->x + frame->width / 2, bar->middle);
        pressButton(display, 1);
        releaseButton(display, 1);
    }
    return true;
}

// The rows of a box's caption: those under the frame that keep the colour
// of its first row at its left edge, where no text or button lies.
static int captionRows(const RgbPicture& box)
{
    const auto at = [&](int y) {
        return box.pixels[static_cast<size_t>(y) * box.width + wineBoxFrame];
    };
    int rows = 0;
    while (wineBoxFrame + rows < box.height && at(wineBoxFrame + rows) == at(wineBoxFrame))
        ++rows;
    return rows;
}

// A message box's body: the box without the frame and caption Wine draws.
static RgbPicture boxBody(Display* display, Window box)
{
    const RgbPicture whole = screenshot(display, box);
    if (whole.width <= 2 * wineBoxFrame || whole.height <= 2 * wineBoxFrame)
        return whole;
    const int caption = captionRows(whole);
    if (whole.height <= 2 * wineBoxFrame + caption)
        return whole;
    RgbPicture body;
    body.width = whole.width - 2 * wineBoxFrame;
    body.height = whole.height - 2 * wineBoxFrame - caption;
    for (int y = 0; y < body.height; ++y) {
        const auto row = whole.pixels.begin() +
                         static_cast<long>(y + wineBoxFrame + caption) * whole.width + wineBoxFrame;
        body.pixels.insert(body.pixels.end(), row, row + body.width);
    }
    return body;
}

// At Windows' own smallest size nothing is left inside the frame and Wine
// replaces the X window that GL draws into, so the driver keeps well above
// it.
static const int wineSmallestDrawn = 120;

// Moves and sizes the window by dragging its title bar and its corner, the
// frame kept on the screen and the window no smaller than Wine keeps drawn.
static void dragIntoPlace(Display* display, Window window, int x, int y, int width, int height)
{
    const Window frameWindow = wineFrame(display, window);
    const std::optional<Geometry> frame = windowGeometry(display, frameWindow);
    const std::optional<Geometry> drawn = windowGeometry(display, window);
    const std::optional<Geometry> screen = windowGeometry(display, rootWindow(display));
    if (!frame || !drawn || !screen)
        return;
    const int left = drawn->x - frame->x, top = drawn->y - frame->y;
    const int right = frame->width - drawn->width - left;
    const int bottom = frame->height - drawn->height - top;
    // On a screen too small for the smallest window, the smallest wins and
    // the frame keeps its top-left corner on the screen.
    width = std::clamp(width, wineSmallestDrawn,
                       std::max(wineSmallestDrawn, screen->width - left - right));
    height = std::clamp(height, wineSmallestDrawn,
                        std::max(wineSmallestDrawn, screen->height - top - bottom));
    x = std::clamp(x, left, std::max(left, screen->width - right - width));
    y = std::clamp(y, top, std::max(top, screen->height - bottom - height));

    // The frame stays on the screen all the way: first shrunk to what it
    // will be, where it is; then moved; then grown.
    const auto size = [&](int newWidth, int newHeight) {
        const std::optional<Geometry> now = windowGeometry(display, window);
        const std::optional<Geometry> outer = windowGeometry(display, frameWindow);
        if (!now || !outer || (now->width == newWidth && now->height == newHeight))
            return;
        const int cornerX = outer->x + outer->width - 1, cornerY = outer->y + outer->height - 1;
        drag(display, frameWindow, cornerX, cornerY, newWidth - now->width, newHeight - now->height,
             [&](int byX, int byY) {
                 const std::optional<Geometry> sized = windowGeometry(display, window);
                 return sized && sized->width == now->width + byX &&
                        sized->height == now->height + byY;
             });
    };
    size(std::min(width, drawn->width), std::min(height, drawn->height));
    const std::optional<Geometry> shrunk = windowGeometry(display, window);
    const std::optional<Geometry> outer = windowGeometry(display, frameWindow);
    if (!shrunk || !outer)
        return;
    const int dx = x - shrunk->x, dy = y - shrunk->y;
    if (dx != 0 || dy != 0) {
        const std::optional<TitleBar> bar = titleBar(display, window);
        if (!bar)
            return;
        const int grabX = outer->x + wineTitleBarGrip;
        drag(display, frameWindow, grabX, bar->middle, dx, dy, [&](int byX, int byY) {
            const std::optional<Geometry> moved = windowGeometry(display, window);
            return moved && moved->x == shrunk->x + byX && moved->y == shrunk->y + byY;
        });
    }
    size(width, height);
}

// Between the system menu's box and the minimize, maximize and close
// buttons on the title bar's right half.
static std::optional<Geometry> betweenBoxAndButtons(Display* display, Window window)
{
    const std::optional<Geometry> frame = windowGeometry(display, wineFrame(display, window));
    const std::optional<TitleBar> bar = titleBar(display, window);
    if (!frame || !bar)
        return std::nullopt;
    const int from = bar->iconEnd + wineTitleBarClear, to = frame->x + wineTitleBarGrip;
    return Geometry{from, bar->middle, to - from, 1};
}

// Wine's own notepad, a Windows program in the same desktop: a press on a
// window Wine does not know tells the program nothing. It is started beside
// the running program, so not through launch, which waits for the last
// program's Wine server to end.
static std::optional<Window> notepad(Display* display, const std::string& displayName, Child& other,
                                     const std::string& logPath)
{
    const std::vector<Window> before = topLevelChildren(display);
    std::vector<std::string> words = launcherWords();
    words.push_back("notepad");
    if (!launchHostProgram(other, words, displayName, logPath))
        return std::nullopt;
    std::optional<Window> found;
    waitUntil(
        [&] {
            for (Window candidate : topLevelChildren(display))
                if (std::find(before.begin(), before.end(), candidate) == before.end() &&
                    isMapped(display, candidate) && !windowTitle(display, candidate).empty()) {
                    found = candidate;
                    return true;
                }
            return false;
        },
        wineServerTimeout);
    if (!found || !activated(display, *found, wineServerTimeout))
        return std::nullopt;
    dragIntoPlace(display, *found, 0, 0, 160, 120);
    return found;
}

// Only Wine moves, sizes and unmaps its windows. A field a line, in
// x11_desktop.h's order, as the other desktop's table is.
const Desktop wineDesktop = {
    DesktopKind::wine,      // kind
    desktopWindow,          // topLevelParent
    glChild,                // drawnPart
    wineFrame,              // frameOf
    true,                   // everyTopLevelIsPopUp
    afterTheLastWineServer, // beforeLaunch
    keepPressesApart,       // beforePress
    activated,              // windowReady
    boxBody,                // boxShot
    dragIntoPlace,          // placeWindow
    betweenBoxAndButtons,   // captionSpan
    false,                  // windowsCanBeUnmapped
    notepad,                // showOtherProgram
};
