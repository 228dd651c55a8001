// The desktop the driven programs run in: an X server, bare or with a
// window manager, or Wine's desktop; chosen once, from the launcher.
#pragma once

#include "tools/driver/x11_driver.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Every way in which the programs' windows differ from one desktop to the
// other; the driver's own calls go through it and never ask which it is.
struct Desktop {
    // Which it is, for callers that keep a table of what to expect there.
    DesktopKind kind;
    // What top-level windows are children of; 0 while there is none yet.
    Window (*topLevelParent)(Display* display);
    // The X window that shows what the program draws in a top-level one.
    Window (*drawnPart)(Display* display, Window topLevel);
    // The top-level X window that holds a window the driver handed out.
    Window (*frameOf)(Display* display, Window window);
    // Whether every mapped top-level window counts as a pop-up, as where
    // all of them bypass the window manager.
    bool everyTopLevelIsPopUp;
    // Before a program starts; false if it cannot.
    bool (*beforeLaunch)();
    // Before a button press, where the pointer is.
    void (*beforePress)(Display* display);
    // Once a window has been mapped: waits until a person could use it, and
    // says whether that came about within timeout.
    bool (*windowReady)(Display* display, Window window, Timeout timeout);
    RgbPicture (*boxShot)(Display* display, Window box);
    void (*placeWindow)(Display* display, Window window, int x, int y, int width, int height);
    // Where a click on the title bar lands on the caption alone.
    std::optional<Geometry> (*captionSpan)(Display* display, Window window);
    bool windowsCanBeUnmapped;
    std::optional<Window> (*showOtherProgram)(Display* display, const std::string& displayName,
                                              Child& other, const std::string& logPath);
};

extern const Desktop xServerDesktop, wineDesktop;

// The desktop of programs started through the launcher's words: Wine's when
// the first word, looked up in PATH, is Wine's launcher or leads to it.
const Desktop& desktopFor(const std::vector<std::string>& launcher);
// The desktop of the programs the driver starts, chosen once.
const Desktop& desktop();
