// The X11 driver: Xvfb and children through fork and exec, windows through
// Xlib, input through XTest.
#include "tools/x11/x11_driver.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

bool waitUntil(const std::function<bool()>& condition, Timeout timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

static std::vector<char*> argumentVector(std::vector<std::string>& words)
{
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

// This process's environment with variables (each NAME=value) set in it, in
// place of any of the same name.
static std::vector<std::string> environmentWith(const std::vector<std::string>& variables)
{
    std::vector<std::string> environment = variables;
    for (char** inherited = environ; *inherited; ++inherited) {
        const bool replaced =
            std::any_of(variables.begin(), variables.end(), [&](const std::string& variable) {
                return std::strncmp(*inherited, variable.c_str(), variable.find('=') + 1) == 0;
            });
        if (!replaced)
            environment.push_back(*inherited);
    }
    return environment;
}

// Runs words[0], looked up in PATH, with stdin from /dev/null, stdout and
// stderr to output, and closeFd closed. The child is sent deathSignal should
// this process end first, so that a test killed for hanging leaves no server
// or spinning program behind. Between fork and exec the child makes only
// async-signal-safe calls; an exec that fails ends it with 127, as a
// shell's would.
static pid_t spawn(std::vector<std::string> words, std::vector<std::string> variables,
                   const std::string& output, int closeFd, int deathSignal)
{
    std::vector<char*> argv = argumentVector(words);
    std::vector<char*> envp = argumentVector(variables);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    if (prctl(PR_SET_PDEATHSIG, deathSignal) != 0 || getppid() != parent)
        _exit(127);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 ||
        dup2(out, STDERR_FILENO) < 0)
        _exit(127);
    for (int fd : {in, out, closeFd})
        if (fd > STDERR_FILENO)
            close(fd);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
}

// Reads what Xvfb writes to -displayfd: the display number and a newline,
// once it is ready. End of file first means it gave up.
static std::string readDisplayNumber(int fd, Timeout timeout)
{
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready = {fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return {};
        char c;
        if (read(fd, &c, 1) != 1)
            return {};
        if (c == '\n')
            return number;
        number += c;
    }
}

bool startXServer(XServer& server, int width, int height, int depth)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const std::string screen =
        std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    std::vector<std::string> words = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                      "-screen",   "0",          screen,
                                      "-nolisten", "tcp",        "-noreset"};
    // Xvfb ends on SIGTERM cleanly, taking its socket and lock file along.
    server.pid = spawn(words, environmentWith({}), "/dev/null", fds[0], SIGTERM);
    close(fds[1]);
    if (server.pid < 0) {
        close(fds[0]);
        return false;
    }
    const std::string number = readDisplayNumber(fds[0], std::chrono::seconds(30));
    close(fds[0]);
    if (number.empty()) {
        stopXServer(server);
        return false;
    }
    server.display = ":" + number;
    return true;
}

static void endProcess(pid_t pid)
{
    kill(pid, SIGTERM);
    int status;
    const bool ended =
        waitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, std::chrono::seconds(5));
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
}

void stopXServer(XServer& server)
{
    if (server.pid > 0)
        endProcess(server.pid);
    server.pid = -1;
    server.display.clear();
}

std::string unusedDisplay()
{
    // Servers hold a lock file and a socket under /tmp for their number;
    // numbers this high are far above those Xvfb picks for itself.
    for (int number = 4000;; ++number) {
        struct stat info;
        const std::string n = std::to_string(number);
        if (stat(("/tmp/.X11-unix/X" + n).c_str(), &info) != 0 &&
            stat(("/tmp/.X" + n + "-lock").c_str(), &info) != 0)
            return ":" + n;
    }
}

static int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

Display* connectTo(const std::string& display)
{
    XSetErrorHandler(ignoreError);
    return XOpenDisplay(display.c_str());
}

void disconnect(Display* display)
{
    XCloseDisplay(display);
}

// The words that start a program before its own path: for a cross-build the
// emulator that runs it (the build's PROGRAM_LAUNCHER, words split at
// spaces), since this machine cannot run its files directly; none natively.
static std::vector<std::string> launcherWords()
{
    std::vector<std::string> words;
    std::istringstream launcher(PROGRAM_LAUNCHER);
    for (std::string word; launcher >> word;)
        words.push_back(word);
    return words;
}

static bool launchWords(Child& child, const std::vector<std::string>& words,
                        const std::string& display, const std::string& logPath,
                        const std::vector<std::string>& variables)
{
    std::vector<std::string> environment = {"DISPLAY=" + display};
    environment.insert(environment.end(), variables.begin(), variables.end());
    child.pid = spawn(words, environmentWith(environment), logPath, -1, SIGKILL);
    child.exitCode.reset();
    child.logPath = logPath;
    return child.pid > 0;
}

// Programs that the build starts through wine run in a Wine desktop, which
// the Windows stage sets in its prefix; every way in which their windows
// differ from those the toolkit and SDL make on bare X lies here. Without a
// desktop, Wine puts the window's client area at (4, 23) of the screen but
// takes the menu's clicks as if it lay elsewhere (measured with freeglut's
// menu under Wine 8: a click on "Quit" toggled lighting, one on "Toggle
// Lighting" did nothing); in a desktop the program behaves as on Windows.
// There, as measured on Wine 8, and as the end-to-end tests and the hands
// find on Wine 10 too:
// - top-level windows, pop-ups (the menu) among them, are children of the
//   desktop's own X window, not of the root, and every one of them is
//   override-redirect, the program's own window too;
// - Wine draws each window's frame and title bar itself, in the window's X
//   window. The program draws into a child X window that Wine makes for GL:
//   that is what the driver calls the window. A message box has no such
//   child; its body lies inside a 3-pixel frame under its caption;
// - until the program's first frame, the window shows the desktop's own
//   colour where a bare X server shows black, and a picture of it would pass
//   for the cube; so a window counts as found once it shows something else;
// - the keyboard goes to Wine's active window, which a new window is not
//   until a click on its title bar makes it so;
// - a WM_DELETE_WINDOW message to the frame's X window closes the window, as
//   its close button does;
// - only Wine moves and sizes its windows, and unmaps them: a person drags
//   the title bar to move a window and its bottom-right corner to size it,
//   with the frame kept on the screen, and no smaller than Windows allows;
// - freeglut's menus there are drawn in the system's colours: the entry
//   under the pointer navy, darker than the others' light grey, where on X
//   freeglut draws it brighter than the rest;
// - the entry stays lit when the pointer leaves the menu, which then hears
//   no more of the pointer, where freeglut on X holds the pointer and
//   unlights it;
// - a click on the menu's border leaves it open, where on X freeglut closes
//   it; a click on the window's title bar closes it, as on Windows;
// - the Wine server outlives its programs by a few seconds, and keeps the
//   desktop of their X server: a program started meanwhile on another server
//   (the next test's) makes no window, and one started after a failed start
//   on an unreachable display neither. So a program starts only once the
//   last one's Wine server has ended. A server kept running on purpose
//   (wineserver -p) never ends, and then no program starts.
static bool inWineDesktop()
{
    static const bool wine = [] {
        const std::vector<std::string> words = launcherWords();
        return !words.empty() && words.front() == "wine";
    }();
    return wine;
}

// A message box's frame, the same on Wine 8 and 10. Its caption below is
// not: Wine 10 draws every caption 7 pixels taller than Wine 8 (a box's 25
// rows against 18; the program's window draws at 4, 30 of its frame against
// 4, 23), so the driver reads each caption's height from the window at hand.
static const int wineBoxFrame = 3;
// A point of the title bar, from its left edge, which stays put while the
// window is sized by its corner, well short of the minimize, maximize and
// close buttons of even the narrowest window the driver makes (128 pixels,
// frame and all, whose buttons start at 72), and beyond the system menu's
// box (see titleBar): the same on Wine 8 and 10. And how far clear of that
// box a click closes the menu.
static const int wineTitleBarGrip = 56, wineTitleBarClear = 4;
static const Timeout wineServerTimeout = std::chrono::seconds(30);
// How long Wine may take to carry out a drag; a drag it refuses leaves the
// window where it was, which the caller sees.
static const Timeout wineDragTimeout = std::chrono::seconds(2);

static std::vector<Window> childrenOf(Display* display, Window parent)
{
    Window root, grandparent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &grandparent, &children, &count))
        return {};
    std::vector<Window> windows(children, children + count);
    if (children)
        XFree(children);
    return windows;
}

static Window parentOf(Display* display, Window window)
{
    Window root, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) && children)
        XFree(children);
    return parent;
}

// Whether the window's WM_CLASS names this class.
static bool hasClass(Display* display, Window window, const char* name)
{
    XClassHint hint = {};
    if (!XGetClassHint(display, window, &hint))
        return false;
    const bool same = hint.res_class && std::strcmp(hint.res_class, name) == 0;
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    return same;
}

// What top-level windows are children of: the root, or the Wine desktop's
// window, once it is there. That is the root's child of class explorer.exe,
// the Wine program that keeps the desktop; its title changed with Wine's
// version ("Default - Wine desktop" on Wine 8, "Wine Desktop" on Wine 10),
// its class did not.
static Window topLevelParent(Display* display)
{
    if (!inWineDesktop())
        return DefaultRootWindow(display);
    for (Window window : childrenOf(display, DefaultRootWindow(display)))
        if (hasClass(display, window, "explorer.exe"))
            return window;
    return 0;
}

static std::vector<Window> topLevelChildren(Display* display)
{
    const Window parent = topLevelParent(display);
    return parent ? childrenOf(display, parent) : std::vector<Window>();
}

// The X window that shows what the program draws in a top-level one.
static Window drawnPart(Display* display, Window topLevel)
{
    if (!inWineDesktop())
        return topLevel;
    const std::vector<Window> children = childrenOf(display, topLevel);
    return children.empty() ? topLevel : children.front();
}

// The top-level X window that holds a window the driver handed out.
static Window frameOf(Display* display, Window window)
{
    if (!inWineDesktop())
        return window;
    const Window desktop = topLevelParent(display);
    const Window parent = parentOf(display, window);
    return parent && parent != desktop ? parent : window;
}

// Where the title bar of a window the driver handed out lies on the root:
// the row through its middle, and the right end of the system menu's box at
// its left, which a click opens the system menu in. The caption lies between
// the frame's edge, as thick above as at the side, and the top of what the
// program draws; the box is as wide as the caption is tall, less a pixel
// (measured from the frame's left: on Wine 8, caption 19, a click at x 21
// opened the system menu and one at 22 did not; on Wine 10, caption 26, at
// 28 and 29). So a click at x 24, beyond the box on Wine 8, opened the
// system menu on Wine 10 (traced: WM_SYSCOMMAND SC_MOUSEMENU), which held
// the program in its loop, the cube still, and took the next click on the
// window for its own.
struct TitleBar {
    int middle, iconEnd;
};

static std::optional<TitleBar> titleBar(Display* display, Window window)
{
    const std::optional<Geometry> frame = windowGeometry(display, frameOf(display, window));
    const std::optional<Geometry> drawn = windowGeometry(display, window);
    if (!frame || !drawn)
        return std::nullopt;
    const int edge = drawn->x - frame->x, caption = drawn->y - frame->y - edge;
    return TitleBar{frame->y + edge + caption / 2, frame->x + edge + caption};
}

// Windows takes two presses within 500 ms and a few pixels of each other for
// a double-click, which on a title bar maximizes the window (measured: a
// drag of the title bar just after the click that activated the window left
// it maximized), so under Wine a press where the last one was waits that
// long.
static const auto doubleClickTime = std::chrono::milliseconds(600);
static const int doubleClickReach = 8;

// Waits, under Wine, until a press where the pointer is cannot make a
// double-click with the last.
static void keepPressesApart(Display* display)
{
    static std::chrono::steady_clock::time_point lastPress;
    static int lastX = -1000, lastY = -1000;
    if (!inWineDesktop())
        return;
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
// does. Wine's desktop places a pointer event by where the X server says it
// lay in the X window it happened in, and by where Wine has put that window
// since: an event that XTest sends at once after a motion can reach Wine
// after it has moved the window for that motion, and is then read shifted
// by as much as the window moved, and Wine moves the window there, stopped
// only by the desktop's edge. Traced with WINEDEBUG=+win under Wine 8, hands
// soak seed 1 at 188 s: a drag of the title bar from 438, 13 to 56, 264
// moved the frame from 382, 0 to 0, 251 and, 1 ms later, with no motion in
// between, to -56, 466, below the screen. With only the release held back,
// a drag from 56, 232 by 0, -165 still went wrong: the halfway point put
// the frame at 0, 136, and the end, 152 pixels above the frame's old top,
// was read as 152 above its new one, which put the frame at 0, -13 until
// the release, sent 2 s later, put it at 0, 54 as asked.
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

bool launch(Child& child, const std::string& program, const std::vector<std::string>& args,
            const std::string& display, const std::string& logPath,
            const std::vector<std::string>& variables)
{
    if (inWineDesktop()) {
        const pid_t server =
            spawn({"wineserver", "-w"}, environmentWith({}), "/dev/null", -1, SIGKILL);
        int status;
        if (server < 0)
            return false;
        if (!waitUntil([&] { return waitpid(server, &status, WNOHANG) == server; },
                       wineServerTimeout)) {
            endProcess(server);
            return false;
        }
    }
    std::vector<std::string> words = launcherWords();
    words.push_back(program);
    words.insert(words.end(), args.begin(), args.end());
    return launchWords(child, words, display, logPath, variables);
}

bool launchHostProgram(Child& child, const std::vector<std::string>& words,
                       const std::string& display, const std::string& logPath)
{
    return launchWords(child, words, display, logPath, {});
}

// A window manager that follows the EWMH names itself on the root through
// _NET_SUPPORTING_WM_CHECK once it has taken the screen over.
static bool windowManagerRunning(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const bool found =
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        count == 1;
    if (data)
        XFree(data);
    return found;
}

// openbox 3.6.1, as it starts, reads the events that have come in so far
// into a queue of its own while it waits for a timestamp (next_time in its
// event.c), after it has named itself on the root; its main loop then waits
// on the X connection alone. A window whose map request comes in those
// moments stays unmapped until some other event reaches openbox, and the
// program waits in glutCreateWindow for it. Measured: openbox stopped as it
// named itself, the program started, openbox let go 1 s later: 6 runs of
// 6 left the window unmapped 3 s on, and a property changed on the root
// then mapped it at once. A person's window manager has long been running
// when a program starts; so the driver maps a window of its own, changing a
// property on the root to wake openbox, until openbox has framed and mapped
// it: from then on its main loop hears each map request as it comes, and it
// holds no grab of the server for that window (it grabs the server while
// it maps a frame).
static bool managesNewWindows(Display* display, Child& child)
{
    const Window root = DefaultRootWindow(display);
    const Window probe = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    XMapWindow(display, probe);
    const Atom wake = XInternAtom(display, "_TEXTURE_MAPPING_WAKE", False);
    const bool framed = waitUntil(
        [&] {
            XChangeProperty(display, root, wake, XA_CARDINAL, 32, PropModeReplace, nullptr, 0);
            XSync(display, False);
            return isRunning(child) && parentOf(display, probe) != root &&
                   isMapped(display, probe);
        },
        std::chrono::seconds(30));
    XDeleteProperty(display, root, wake);
    XDestroyWindow(display, probe);
    XSync(display, False);
    return framed;
}

bool startWindowManager(Child& child, const std::string& display, const std::string& logPath)
{
    if (!launchHostProgram(child, {"openbox", "--sm-disable"}, display, logPath))
        return false;
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        return false;
    const bool running =
        waitUntil([&] { return isRunning(child) && windowManagerRunning(connection); },
                  std::chrono::seconds(30)) &&
        managesNewWindows(connection, child);
    XCloseDisplay(connection);
    return running;
}

static int exitCodeOf(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool isRunning(Child& child)
{
    if (child.pid <= 0 || child.exitCode)
        return false;
    int status;
    if (waitpid(child.pid, &status, WNOHANG) != child.pid)
        return true;
    child.exitCode = exitCodeOf(status);
    return false;
}

std::optional<int> waitForExit(Child& child, Timeout timeout)
{
    waitUntil([&] { return !isRunning(child); }, timeout);
    return child.exitCode;
}

void stopChild(Child& child)
{
    if (!isRunning(child))
        return;
    kill(child.pid, SIGKILL);
    int status;
    waitpid(child.pid, &status, 0);
    child.exitCode = exitCodeOf(status);
}

std::string childOutput(const Child& child)
{
    std::ifstream log(child.logPath);
    std::ostringstream text;
    text << log.rdbuf();
    return text.str();
}

std::string windowTitle(Display* display, Window window)
{
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        std::string title(reinterpret_cast<char*>(data), count);
        XFree(data);
        if (type == utf8)
            return title;
    }
    XTextProperty name;
    if (!XGetWMName(display, window, &name) || !name.value)
        return {};
    std::string title(reinterpret_cast<char*>(name.value), name.nitems);
    XFree(name.value);
    return title;
}

// A window manager marks each program's window that it manages with
// WM_STATE (ICCCM 4.1.3.1) and puts it inside a frame of its own, somewhere
// below the root: the window with the mark, searched for from window down.
static std::optional<Window> managedWindowIn(Display* display, Window window, Atom wmState)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const bool marked = XGetWindowProperty(display, window, wmState, 0, 0, False, AnyPropertyType,
                                           &type, &format, &count, &after, &data) == Success &&
                        type != 0;
    if (data)
        XFree(data);
    if (marked)
        return window;
    for (Window child : childrenOf(display, window))
        if (const std::optional<Window> found = managedWindowIn(display, child, wmState))
            return found;
    return std::nullopt;
}

// Each top-level window, or the program's window inside it when it is a
// window manager's frame.
static std::vector<Window> programWindows(Display* display)
{
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    std::vector<Window> windows;
    for (Window child : topLevelChildren(display))
        windows.push_back(managedWindowIn(display, child, wmState).value_or(child));
    return windows;
}

std::vector<Window> mappedTopLevelWindows(Display* display, const std::string& title)
{
    std::vector<Window> found;
    for (Window window : programWindows(display))
        if (isMapped(display, window) && windowTitle(display, window) == title)
            found.push_back(drawnPart(display, window));
    return found;
}

// Anywhere below the root, mapped or not.
static void collectTitled(Display* display, Window parent, const std::string& title,
                          std::vector<Window>& found)
{
    for (Window child : childrenOf(display, parent)) {
        if (windowTitle(display, child) == title)
            found.push_back(child);
        collectTitled(display, child, title, found);
    }
}

std::vector<Window> windowsTitled(Display* display, const std::string& title)
{
    std::vector<Window> found;
    collectTitled(display, DefaultRootWindow(display), title, found);
    return found;
}

std::optional<Window> waitForWindow(Display* display, const std::string& title, Timeout timeout)
{
    std::optional<Window> found;
    waitUntil(
        [&] {
            const std::vector<Window> windows = mappedTopLevelWindows(display, title);
            if (!windows.empty())
                found = windows.front();
            return found.has_value();
        },
        timeout);
    if (found && inWineDesktop()) {
        const Image desktop = screenshot(display, topLevelParent(display));
        const Pixel background = desktop.pixels.empty() ? Pixel{} : desktop.pixels.back();
        if (!waitUntil(
                [&] {
                    const Image image = screenshot(display, *found);
                    return std::any_of(image.pixels.begin(), image.pixels.end(),
                                       [&](const Pixel& pixel) { return !(pixel == background); });
                },
                timeout))
            return std::nullopt;
        const std::optional<Geometry> frame = windowGeometry(display, frameOf(display, *found));
        const std::optional<TitleBar> bar = titleBar(display, *found);
        if (frame && bar) {
            movePointer(display, frame->x + frame->width / 2, bar->middle);
            pressButton(display, 1);
            releaseButton(display, 1);
        }
    }
    return found;
}

std::optional<GlVisual> glVisualOf(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return std::nullopt;
    XVisualInfo wanted = {};
    wanted.visualid = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    XVisualInfo* info = XGetVisualInfo(display, VisualIDMask, &wanted, &count);
    if (!info)
        return std::nullopt;
    GlVisual visual;
    int rgba = 0, doubleBuffered = 0, usable = 0;
    const bool read = glXGetConfig(display, info, GLX_USE_GL, &usable) == 0 && usable &&
                      glXGetConfig(display, info, GLX_RGBA, &rgba) == 0 &&
                      glXGetConfig(display, info, GLX_DOUBLEBUFFER, &doubleBuffered) == 0 &&
                      glXGetConfig(display, info, GLX_DEPTH_SIZE, &visual.depthBits) == 0;
    XFree(info);
    if (!read)
        return std::nullopt;
    visual.rgba = rgba;
    visual.doubleBuffered = doubleBuffered;
    return visual;
}

std::optional<int> glMaxTextureSize(Display* display)
{
    int attributes[] = {GLX_RGBA, None};
    XVisualInfo* info = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (!info)
        return std::nullopt;
    std::optional<int> limit;
    const GLXContext context = glXCreateContext(display, info, nullptr, True);
    if (context) {
        // A context needs a drawable to be made current; this one is never
        // mapped.
        XSetWindowAttributes windowAttributes = {};
        windowAttributes.colormap =
            XCreateColormap(display, rootWindow(display), info->visual, AllocNone);
        const Window window =
            XCreateWindow(display, rootWindow(display), 0, 0, 1, 1, 0, info->depth, InputOutput,
                          info->visual, CWColormap, &windowAttributes);
        if (glXMakeCurrent(display, window, context)) {
            GLint size = 0;
            glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
            if (size > 0)
                limit = size;
            glXMakeCurrent(display, None, nullptr);
        }
        XDestroyWindow(display, window);
        XFreeColormap(display, windowAttributes.colormap);
        glXDestroyContext(display, context);
    }
    XFree(info);
    return limit;
}

std::vector<Window> mappedOverrideRedirectWindows(Display* display)
{
    std::vector<Window> found;
    for (Window window : topLevelChildren(display)) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable && (attributes.override_redirect || inWineDesktop()))
            found.push_back(window);
    }
    return found;
}

void movePointer(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
}

void pressButton(Display* display, unsigned button)
{
    keepPressesApart(display);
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

void sendDeleteWindow(Display* display, Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = frameOf(display, window);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XSync(display, False);
}

// The rows of a box's caption: those under the frame that keep the colour
// of its first row at its left edge, where no text or button lies.
static int captionRows(const Image& box)
{
    const auto at = [&](int y) {
        return box.pixels[static_cast<size_t>(y) * box.width + wineBoxFrame];
    };
    int rows = 0;
    while (wineBoxFrame + rows < box.height && at(wineBoxFrame + rows) == at(wineBoxFrame))
        ++rows;
    return rows;
}

Image boxShot(Display* display, Window box)
{
    const Image whole = screenshot(display, box);
    if (!inWineDesktop() || whole.width <= 2 * wineBoxFrame || whole.height <= 2 * wineBoxFrame)
        return whole;
    const int caption = captionRows(whole);
    if (whole.height <= 2 * wineBoxFrame + caption)
        return whole;
    Image body;
    body.width = whole.width - 2 * wineBoxFrame;
    body.height = whole.height - 2 * wineBoxFrame - caption;
    for (int y = 0; y < body.height; ++y) {
        const auto row = whole.pixels.begin() +
                         static_cast<long>(y + wineBoxFrame + caption) * whole.width + wineBoxFrame;
        body.pixels.insert(body.pixels.end(), row, row + body.width);
    }
    return body;
}

// Windows lets a person drag a window with a caption down to 112 x 27
// pixels, frame and all, where nothing is left inside the frame, and there
// Wine replaced the X window that GL draws into (measured: the driver's
// window vanished). The driver stops well short of that.
static const int wineSmallestDrawn = 120;

static int clamp(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

void placeWindow(Display* display, Window window, int x, int y, int width, int height)
{
    if (!inWineDesktop()) {
        XMoveResizeWindow(display, window, x, y, static_cast<unsigned>(width),
                          static_cast<unsigned>(height));
        XSync(display, False);
        return;
    }
    const Window frameWindow = frameOf(display, window);
    const std::optional<Geometry> frame = windowGeometry(display, frameWindow);
    const std::optional<Geometry> drawn = windowGeometry(display, window);
    const std::optional<Geometry> screen = windowGeometry(display, rootWindow(display));
    if (!frame || !drawn || !screen)
        return;
    const int left = drawn->x - frame->x, top = drawn->y - frame->y;
    const int right = frame->width - drawn->width - left;
    const int bottom = frame->height - drawn->height - top;
    width = clamp(width, wineSmallestDrawn, screen->width - left - right);
    height = clamp(height, wineSmallestDrawn, screen->height - top - bottom);
    x = clamp(x, left, screen->width - right - width);
    y = clamp(y, top, screen->height - bottom - height);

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

std::pair<int, int> menuClosingPoint(Display* display, Window window, const Geometry& menu, int x,
                                     int y)
{
    if (!inWineDesktop())
        return {x, y};
    const std::optional<Geometry> frame = windowGeometry(display, frameOf(display, window));
    const std::optional<TitleBar> bar = titleBar(display, window);
    if (!frame || !bar)
        return {x, y};
    // Between the system menu's box and the minimize, maximize and close
    // buttons on the title bar's right half.
    const int titleY = bar->middle;
    const int from = bar->iconEnd + wineTitleBarClear, to = frame->x + wineTitleBarGrip;
    for (int step = 0; step <= 4; ++step) {
        const int titleX = from + (to - from) * step / 4;
        const bool onMenu = titleX >= menu.x && titleX < menu.x + menu.width && titleY >= menu.y &&
                            titleY < menu.y + menu.height;
        if (!onMenu)
            return {titleX, titleY};
    }
    return {x, y};
}

bool menuUnlightsWhenPointerLeaves()
{
    return !inWineDesktop();
}

bool litMenuEntryIsBrighter()
{
    return !inWineDesktop();
}

// Under Wine, while the button that opened the menu is held, the menu
// lights no entry for a pointer that has left the program's window, though
// it lies on the menu (measured, hands soak seed 1: the menu at x 92 to 219,
// the window's drawn part at x 4 to 158; the pointer at x 124 to 158 lit
// "Toggle Lighting", beyond 158 nothing). On X freeglut holds the pointer and
// hears it anywhere.
std::optional<Geometry> dragReach(Display* display, Window window)
{
    if (inWineDesktop())
        return windowGeometry(display, window);
    return windowGeometry(display, rootWindow(display));
}

bool windowsCanBeUnmapped()
{
    return !inWineDesktop();
}
