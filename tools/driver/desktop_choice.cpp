// Which desktop the driven programs run in, chosen once from what the
// launcher is, and the driver's calls that differ from one to the other.
#include "tools/driver/x11_desktop.h"
#include "tools/driver/x11_parts.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <sstream>

// The file a command's name runs, looked up in PATH as exec does, with its
// links followed; empty if there is none.
static std::string resolvedProgram(const std::string& name)
{
    std::vector<std::string> candidates;
    if (name.find('/') != std::string::npos) {
        candidates.push_back(name);
    } else {
        const char* path = std::getenv("PATH");
        std::istringstream folders(path ? path : "");
        for (std::string folder; std::getline(folders, folder, ':');)
            candidates.push_back((folder.empty() ? "." : folder) + "/" + name);
    }
    for (const std::string& candidate : candidates) {
        char resolved[PATH_MAX];
        if (access(candidate.c_str(), X_OK) == 0 && realpath(candidate.c_str(), resolved))
            return resolved;
    }
    return {};
}

static std::string baseName(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// Wine's launcher is named wine, or wine64; Debian's /usr/bin/wine leads
// through its alternatives to wine-stable (or wine-development), which start
// Wine's own wine.
static bool isWinesLauncher(const std::string& name)
{
    for (const char* launcher : {"wine", "wine64", "wine-stable", "wine-development"})
        if (name == launcher)
            return true;
    return false;
}

const Desktop& desktopFor(const std::vector<std::string>& launcher)
{
    if (launcher.empty())
        return xServerDesktop;
    const bool wine = isWinesLauncher(baseName(launcher.front())) ||
                      isWinesLauncher(baseName(resolvedProgram(launcher.front())));
    return wine ? wineDesktop : xServerDesktop;
}

const Desktop& desktop()
{
    // A pointer, not a reference: GCC 14 takes a reference bound to what a
    // call given a temporary returns for one that may dangle.
    static const Desktop* const chosen = &desktopFor(launcherWords());
    return *chosen;
}

RgbPicture boxShot(Display* display, Window box)
{
    return desktop().boxShot(display, box);
}

void placeWindow(Display* display, Window window, int x, int y, int width, int height)
{
    desktop().placeWindow(display, window, x, y, width, height);
}

DesktopKind desktopKind()
{
    return desktop().kind;
}

std::optional<Geometry> captionSpan(Display* display, Window window)
{
    return desktop().captionSpan(display, window);
}

bool windowsCanBeUnmapped()
{
    return desktop().windowsCanBeUnmapped;
}

std::optional<Window> showOtherProgram(Display* display, const std::string& displayName,
                                       Child& other, const std::string& logPath)
{
    return desktop().showOtherProgram(display, displayName, other, logPath);
}
