// The user's commands on a real X server: the pop-up menu and its two
// entries, by the pointer and by its keys, the Up key, and the keys that do
// nothing.
#include "tests/e2e/program_fixture.h"
#include "tools/looks/toolkit_expectations.h"
#include "tools/looks/shot_measures.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <vector>

static const int menuEntries = 2;

// Where the window lies while the menu is used: moved away from the screen's
// corner on a bare server, or placed by a window manager, as on a desktop.
// freeglut places its menu in the screen's coordinates, so a toolkit that
// hit-tests a release in the window's own would choose by the wrong place
// in both.
enum class Placement { moved, windowManager };

struct PlacementCase {
    const char* name;
    Placement placement;
};

class Commands : public ProgramTest {
protected:
    // Presses the left button at (x, y) in the window and waits for the menu:
    // freeglut's menus bypass the window manager, so they are pop-ups,
    // override-redirect windows on the root.
    std::optional<Window> openMenu(int x, int y)
    {
        const std::optional<Geometry> geometry = windowGeometry(display, window);
        if (!geometry)
            return std::nullopt;
        return openPopUp(display, geometry->x + x, geometry->y + y, 1, windowTimeout);
    }

    // Moves the pointer to the middle of an entry; entries share the menu's
    // height equally, the first at the top.
    void pointAt(Window menu, MenuEntry entry)
    {
        const std::optional<Geometry> geometry = windowGeometry(display, menu);
        ASSERT_TRUE(geometry);
        const int row = entry == MenuEntry::toggleLighting ? 0 : 1;
        movePointer(display, geometry->x + geometry->width / 2,
                    geometry->y + geometry->height * (2 * row + 1) / (2 * menuEntries));
    }

    // Ends the press that opened the menu over an entry: the single gesture
    // of press, drag and release, or on a handheld, touch, slide and lift.
    void choose(Window menu, MenuEntry entry)
    {
        ASSERT_NO_FATAL_FAILURE(pointAt(menu, entry));
        releaseButton(display, 1);
    }

    // Opens the menu near the window's top-left corner, where it hides
    // little of the cube, and chooses entry; waits for the menu to close.
    void chooseFromMenu(MenuEntry entry)
    {
        const std::optional<Window> menu = openMenu(5, 5);
        ASSERT_TRUE(menu) << "no menu";
        ASSERT_NO_FATAL_FAILURE(choose(*menu, entry));
        ASSERT_TRUE(waitUntil([&] { return !isMapped(display, *menu); }, windowTimeout))
            << "the menu stays open";
    }

    void click()
    {
        pressButton(display, 1);
        releaseButton(display, 1);
    }

    // Starts the program, sees it placed off the corner, and waits for the
    // lit cube.
    void startPlaced(Placement placement)
    {
        if (placement == Placement::windowManager && !isRunning(windowManager)) {
            ASSERT_NO_FATAL_FAILURE(startWindowManager());
        }
        ASSERT_NO_FATAL_FAILURE(startProgram());
        if (placement == Placement::moved) {
            placeWindow(display, window, 180, 140, 300, 300);
            ASSERT_TRUE(waitUntil(
                [&] {
                    const std::optional<Geometry> geometry = windowGeometry(display, window);
                    return geometry && geometry->x == 180 && geometry->y == 140;
                },
                windowTimeout));
        }
        const std::optional<Geometry> geometry = windowGeometry(display, window);
        ASSERT_TRUE(geometry);
        ASSERT_GT(geometry->x, 0) << "the window lies at the screen's left edge";
        ASSERT_GT(geometry->y, 0) << "the window lies at the screen's top edge";
        ASSERT_TRUE(showsFrame(looksLit)) << "the cube starts lit";
    }

    // Waits for a frame that passes test.
    bool showsFrame(bool (*test)(const RgbPicture& image))
    {
        return waitUntil([&] { return test(cubeShot()); }, windowTimeout);
    }

    // Waits until the menu shows entry lit: the one under the pointer or
    // selected by the keys, or for none, neither.
    bool shows(Window menu, MenuEntry entry)
    {
        return waitUntil(
            [&] {
                return litMenuEntry(screenshot(display, menu),
                                    toolkitExpectations().litMenuEntryIsBrighter) == entry;
            },
            windowTimeout);
    }
};

TEST_F(Commands, LeftClickOpensTheMenuAtThePointer)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const std::optional<Geometry> main = windowGeometry(display, window);
    ASSERT_TRUE(main);
    const std::optional<Window> menu = openMenu(100, 120);
    ASSERT_TRUE(menu) << "no menu";
    const std::optional<Geometry> geometry = windowGeometry(display, *menu);
    ASSERT_TRUE(geometry);
    EXPECT_NEAR(geometry->x, main->x + 100, 2);
    EXPECT_NEAR(geometry->y, main->y + 120, 2);
    // Room for two lines of text.
    EXPECT_GT(geometry->width, 40);
    EXPECT_GT(geometry->height, 20);
}

TEST_F(Commands, ToggleLightingTintsTheCubeAndChoosingItAgainRestoresIt)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_TRUE(showsFrame(looksLit)) << "the cube starts lit";

    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(MenuEntry::toggleLighting));
    EXPECT_TRUE(showsFrame(looksTinted)) << "lighting off tints the faces";

    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(MenuEntry::toggleLighting));
    EXPECT_TRUE(showsFrame(looksLit)) << "lighting on again";
    EXPECT_TRUE(keepsDrawing());
}

TEST_F(Commands, QuitExitsWithZero)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const std::optional<Window> menu = openMenu(5, 5);
    ASSERT_TRUE(menu) << "no menu";
    ASSERT_NO_FATAL_FAILURE(choose(*menu, MenuEntry::quit));
    EXPECT_EQ(waitForExit(program, exitTimeout), 0);
}

// Without a window manager the keyboard goes to the window under the pointer.
TEST_F(Commands, UpKeyExitsWithZero)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(movePointerIntoWindow(150, 150));
    pressKey(display, XK_Up);
    EXPECT_EQ(waitForExit(program, exitTimeout), 0);
}

struct KeyCase {
    const char* name;
    unsigned long keysym;
};

void PrintTo(const KeyCase& key, std::ostream* out)
{
    *out << key.name;
}

class OtherKey : public Commands, public testing::WithParamInterface<KeyCase> {};

// The menu opening after the key shows that the program has handled the key,
// since it takes its events in order; then it must still be running, turning
// and lit.
TEST_P(OtherKey, LeavesTheProgramRunningAndDrawing)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(movePointerIntoWindow(150, 150));
    pressKey(display, GetParam().keysym);

    // Near the bottom-right corner the menu lies mostly beyond the window.
    ASSERT_TRUE(openMenu(290, 290)) << "no menu after the key";
    EXPECT_TRUE(isRunning(program));
    EXPECT_TRUE(keepsDrawing());
    EXPECT_TRUE(looksLit(cubeShot()));
}

INSTANTIATE_TEST_SUITE_P(Keys, OtherKey,
                         testing::Values(KeyCase{"Left", XK_Left}, KeyCase{"Right", XK_Right},
                                         KeyCase{"Down", XK_Down}, KeyCase{"F1", XK_F1},
                                         KeyCase{"Return", XK_Return}, KeyCase{"Delete", XK_Delete},
                                         KeyCase{"LetterA", XK_a}),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                             return std::string(info.param.name);
                         });

void PrintTo(const PlacementCase& placement, std::ostream* out)
{
    *out << placement.name;
}

class MenuGesture : public Commands, public testing::WithParamInterface<PlacementCase> {};

// A person may open the menu and keep the pointer still: a tap, or a press
// held where it was. The menu's first opening in each program is the one
// that its toolkit draws at a new size.
TEST_P(MenuGesture, FirstMenuShowsBothEntriesWithThePointerStill)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "opened by a press held still" : "opened by a click");
        ASSERT_NO_FATAL_FAILURE(startPlaced(GetParam().placement));
        const std::optional<Window> menu = openMenu(20, 20);
        ASSERT_TRUE(menu) << "no menu";
        if (!held)
            releaseButton(display, 1);
        EXPECT_TRUE(waitUntil(
            [&] { return showsEveryLabel(screenshot(display, *menu), menuEntries); },
            windowTimeout))
            << "the menu shows no entries";
        stopChild(program);
    }
}

TEST_P(MenuGesture, DragOntoToggleLightingTogglesItAndClosesTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(startPlaced(GetParam().placement));
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(MenuEntry::toggleLighting));
    EXPECT_TRUE(showsFrame(looksTinted)) << "lighting off tints the faces";
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(MenuEntry::toggleLighting));
    EXPECT_TRUE(showsFrame(looksLit)) << "lighting on again";
    EXPECT_TRUE(isRunning(program));
}

TEST_P(MenuGesture, DragOntoQuitExitsWithZero)
{
    ASSERT_NO_FATAL_FAILURE(startPlaced(GetParam().placement));
    const std::optional<Window> menu = openMenu(20, 20);
    ASSERT_TRUE(menu) << "no menu";
    ASSERT_NO_FATAL_FAILURE(choose(*menu, MenuEntry::quit));
    EXPECT_EQ(waitForExit(program, exitTimeout), 0);
}

// A release off the menu leaves it open for a second try, as freeglut
// means it to. Off it in two places: just past its corner, and where Toggle
// Lighting would lie were the menu placed in the window's coordinates
// rather than the screen's. Then the entry lights under the pointer, which
// shows the release has been handled, and a click chooses it.
TEST_P(MenuGesture, ReleaseOffTheMenuLeavesItOpenAndChoosesNothing)
{
    ASSERT_NO_FATAL_FAILURE(startPlaced(GetParam().placement));
    const std::optional<Geometry> main = windowGeometry(display, window);
    ASSERT_TRUE(main);
    for (const bool pastTheCorner : {true, false}) {
        SCOPED_TRACE(pastTheCorner ? "released past the menu's corner"
                                   : "released where the window's coordinates put the entry");
        const std::optional<Window> menu = openMenu(20, 20);
        ASSERT_TRUE(menu) << "no menu";
        const std::optional<Geometry> geometry = windowGeometry(display, *menu);
        ASSERT_TRUE(geometry);
        const int x = pastTheCorner ? geometry->x + geometry->width + 10
                                    : geometry->x + geometry->width / 2 + main->x;
        const int y = pastTheCorner ? geometry->y + geometry->height + 10
                                    : geometry->y + geometry->height / 4 + main->y;
        movePointer(display, x, y);
        releaseButton(display, 1);

        ASSERT_NO_FATAL_FAILURE(pointAt(*menu, MenuEntry::toggleLighting));
        ASSERT_TRUE(shows(*menu, MenuEntry::toggleLighting)) << "the menu closed on the release";
        EXPECT_TRUE(isRunning(program));
        click();
        ASSERT_TRUE(waitUntil([&] { return !isMapped(display, *menu); }, windowTimeout))
            << "the menu stays open after a click on Toggle Lighting";
        EXPECT_TRUE(showsFrame(pastTheCorner ? looksTinted : looksLit))
            << "one toggle for each click, none for the releases";
    }
}

TEST_P(MenuGesture, ClickToOpenThenClickOnAnEntryChoosesIt)
{
    ASSERT_NO_FATAL_FAILURE(startPlaced(GetParam().placement));
    for (const MenuEntry entry : {MenuEntry::toggleLighting, MenuEntry::quit}) {
        std::optional<Window> menu = openMenu(20, 20);
        ASSERT_TRUE(menu) << "no menu";
        // The button comes up on the menu's corner, its border: no entry.
        releaseButton(display, 1);
        ASSERT_NO_FATAL_FAILURE(pointAt(*menu, entry));
        ASSERT_TRUE(shows(*menu, entry)) << "the menu closed on the release";
        click();
        if (entry == MenuEntry::quit) {
            EXPECT_EQ(waitForExit(program, exitTimeout), 0);
            break;
        }
        ASSERT_TRUE(waitUntil([&] { return !isMapped(display, *menu); }, windowTimeout));
        EXPECT_TRUE(showsFrame(looksTinted)) << "lighting off tints the faces";
    }
}

TEST_P(MenuGesture, TheEntryUnderThePointerIsLit)
{
    ASSERT_NO_FATAL_FAILURE(startPlaced(GetParam().placement));
    const std::optional<Window> menu = openMenu(20, 20);
    ASSERT_TRUE(menu) << "no menu";
    for (const MenuEntry entry : {MenuEntry::quit, MenuEntry::toggleLighting, MenuEntry::quit}) {
        ASSERT_NO_FATAL_FAILURE(pointAt(*menu, entry));
        EXPECT_TRUE(shows(*menu, entry)) << "with the pointer on entry " << int(entry);
    }
    if (!toolkitExpectations().menuUnlightsWhenPointerLeaves)
        return;
    const std::optional<Geometry> geometry = windowGeometry(display, *menu);
    ASSERT_TRUE(geometry);
    movePointer(display, geometry->x + geometry->width + 10, geometry->y + geometry->height / 4);
    EXPECT_TRUE(shows(*menu, MenuEntry::none)) << "with the pointer off the menu";
}

INSTANTIATE_TEST_SUITE_P(
    Placements, MenuGesture,
    testing::Values(PlacementCase{"MovedOnABareServer", Placement::moved},
                    PlacementCase{"PlacedByOpenbox", Placement::windowManager}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

// Where a person dismisses the open menu: Escape, or a press outside it on
// the desktop, on another program's window, or elsewhere in the program's
// own window, where the press must not open the menu again; with the window
// placed as for the gestures.
enum class Dismissal { escape, desktop, otherWindow, programWindow };

struct DismissalCase {
    const char* name;
    Dismissal dismissal;
    Placement placement;
};

void PrintTo(const DismissalCase& dismissal, std::ostream* out)
{
    *out << dismissal.name;
}

class MenuDismissal : public Commands, public testing::WithParamInterface<DismissalCase> {
protected:
    void TearDown() override
    {
        stopChild(otherProgram);
        Commands::TearDown();
    }

    // The menu grabs the keyboard and the pointer while it is open, and
    // must let both go when it closes: kept, every key typed into another
    // program, and every click, went to this one until it ended. A second
    // client grabs each, and a window of its own hears a key.
    void expectInputFreeForOtherPrograms()
    {
        EXPECT_TRUE(waitUntil([&] { return canGrabKeyboard(display); }, windowTimeout))
            << "the program still holds the keyboard";
        EXPECT_TRUE(canGrabPointer(display)) << "the program still holds the pointer";
        const std::optional<Geometry> screen = windowGeometry(display, rootWindow(display));
        ASSERT_TRUE(screen);
        const std::optional<Window> typedInto =
            showPlainWindow(display, {screen->width - 250, 10, 120, 120}, Rgb{255, 255, 255});
        ASSERT_TRUE(typedInto) << "the other client's window is not shown";
        EXPECT_TRUE(keyReaches(display, *typedInto, XK_a, windowTimeout))
            << "a key typed into another client's window does not reach it";
    }

    Child otherProgram;
};

// The menu opened by a click, as a tap leaves it, then dismissed: it must
// stay closed, and the cube must go on turning, still lit: nothing chosen.
TEST_P(MenuDismissal, ClosesTheMenuAndChoosesNothing)
{
    ASSERT_NO_FATAL_FAILURE(startPlaced(GetParam().placement));
    const std::optional<Geometry> main = windowGeometry(display, window);
    ASSERT_TRUE(main);
    const std::optional<Geometry> screen = windowGeometry(display, rootWindow(display));
    ASSERT_TRUE(screen);
    std::optional<Geometry> other;
    if (GetParam().dismissal == Dismissal::otherWindow) {
        // Placed by the window manager, if there is one, off the
        // program's window.
        const std::optional<Window> shown = showOtherProgram(
            display, server.display, otherProgram, workFolder + "/other.log");
        ASSERT_TRUE(shown) << "the other program's window is not shown";
        other = windowGeometry(display, *shown);
        ASSERT_TRUE(other);
    }
    // The window manager's own pop-ups, if it keeps any mapped.
    const std::vector<Window> popUps = mappedOverrideRedirectWindows(display);
    const std::optional<Window> menu = openMenu(20, 20);
    ASSERT_TRUE(menu) << "no menu";
    releaseButton(display, 1);

    switch (GetParam().dismissal) {
    case Dismissal::escape:
        pressKey(display, XK_Escape);
        break;
    case Dismissal::desktop:
        movePointer(display, 5, screen->height - 5);
        click();
        break;
    case Dismissal::otherWindow:
        movePointer(display, other->x + other->width / 2, other->y + other->height / 2);
        click();
        break;
    case Dismissal::programWindow:
        movePointer(display, main->x + main->width - 30, main->y + main->height - 30);
        click();
        break;
    }
    const bool closed = waitUntil([&] { return !isMapped(display, *menu); }, windowTimeout);
    EXPECT_TRUE(closed) << "the menu stays open";
    if (closed) {
        // The toolkit maps a menu it opens on a later pass of its loop;
        // new frames show that those passes have come.
        EXPECT_TRUE(keepsDrawing()) << "the cube stands still";
        EXPECT_FALSE(isMapped(display, *menu)) << "the menu opened again";
        // A program clicked on may open pop-ups of its own (Wine 10's
        // notepad does): there only the menu's own window tells.
        if (GetParam().dismissal != Dismissal::otherWindow) {
            EXPECT_EQ(mappedOverrideRedirectWindows(display), popUps) << "a menu opened again";
        }
        EXPECT_TRUE(looksLit(cubeShot())) << "lighting toggled";
        EXPECT_TRUE(isRunning(program));
        ASSERT_NO_FATAL_FAILURE(expectInputFreeForOtherPrograms());
    }
}

static auto bothPlacements(Dismissal dismissal)
{
    return testing::Values(DismissalCase{"MovedOnABareServer", dismissal, Placement::moved},
                           DismissalCase{"PlacedByOpenbox", dismissal, Placement::windowManager});
}

static std::string placementName(const testing::TestParamInfo<DismissalCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Escape, MenuDismissal, bothPlacements(Dismissal::escape), placementName);
INSTANTIATE_TEST_SUITE_P(PressOnTheDesktop, MenuDismissal, bothPlacements(Dismissal::desktop),
                         placementName);
INSTANTIATE_TEST_SUITE_P(PressOnAnotherProgram, MenuDismissal,
                         bothPlacements(Dismissal::otherWindow), placementName);
INSTANTIATE_TEST_SUITE_P(PressElsewhereInTheWindow, MenuDismissal,
                         bothPlacements(Dismissal::programWindow), placementName);

// The menu from the keyboard, as on every desktop: Shift+F10 or the Menu key
// opens it with its first entry selected, Up and Down move round it, Return
// chooses and Escape closes. With the pointer in the window it opens there;
// off the window, which only a window manager's focus lets the keys reach,
// at the window's centre.
enum class KeysAt { pointer, centre };

struct MenuKeysCase {
    const char* name;
    unsigned long held;
    unsigned long key;
    KeysAt at;
    Placement placement;
};

void PrintTo(const MenuKeysCase& keys, std::ostream* out)
{
    *out << keys.name;
}

class MenuKeys : public Commands, public testing::WithParamInterface<MenuKeysCase> {
protected:
    // Starts the program placed as the row says, with the pointer where the
    // row opens the menu: in the window, or off it on the screen.
    void startForKeys()
    {
        ASSERT_NO_FATAL_FAILURE(startPlaced(GetParam().placement));
        const std::optional<Geometry> main = windowGeometry(display, window);
        ASSERT_TRUE(main);
        if (GetParam().at == KeysAt::pointer)
            movePointer(display, main->x + 40, main->y + 50);
        else
            movePointer(display, main->x + main->width + 20, main->y + main->height + 20);
    }

    // Presses the row's keys and waits for the menu they open, with its
    // corner where the row says; gives it with the first entry lit.
    std::optional<Window> openByKeys()
    {
        const std::optional<Geometry> main = windowGeometry(display, window);
        if (!main)
            return std::nullopt;
        const int x = GetParam().at == KeysAt::pointer ? main->x + 40 : main->x + main->width / 2;
        const int y = GetParam().at == KeysAt::pointer ? main->y + 50 : main->y + main->height / 2;
        const std::vector<Window> before = mappedOverrideRedirectWindows(display);
        pressKeyHolding(display, GetParam().held, GetParam().key);
        std::optional<Window> menu;
        waitUntil(
            [&] {
                for (Window candidate : mappedOverrideRedirectWindows(display)) {
                    const std::optional<Geometry> at = windowGeometry(display, candidate);
                    if (std::find(before.begin(), before.end(), candidate) == before.end() && at &&
                        at->x == x && at->y == y) {
                        menu = candidate;
                        return true;
                    }
                }
                return false;
            },
            windowTimeout);
        return menu;
    }

    // Presses key in the open menu and waits until it shows entry lit.
    void moveTo(Window menu, unsigned long key, MenuEntry entry)
    {
        pressKey(display, key);
        ASSERT_TRUE(shows(menu, entry)) << "after " << XKeysymToString(key);
    }

    void expectClosed(Window menu)
    {
        EXPECT_TRUE(waitUntil([&] { return !isMapped(display, menu); }, windowTimeout))
            << "the menu stays open";
    }
};

TEST_P(MenuKeys, OpenWithTheFirstEntrySelectedAndReturnChoosesIt)
{
    ASSERT_NO_FATAL_FAILURE(startForKeys());
    std::optional<Window> menu = openByKeys();
    ASSERT_TRUE(menu) << "no menu where the keys open it";
    ASSERT_TRUE(shows(*menu, MenuEntry::toggleLighting)) << "the first entry is not selected";
    pressKey(display, XK_Return);
    expectClosed(*menu);
    EXPECT_TRUE(showsFrame(looksTinted)) << "lighting off tints the faces";

    // Round the two entries both ways, back to the first.
    menu = openByKeys();
    ASSERT_TRUE(menu) << "no menu the second time";
    ASSERT_TRUE(shows(*menu, MenuEntry::toggleLighting));
    ASSERT_NO_FATAL_FAILURE(moveTo(*menu, XK_Down, MenuEntry::quit));
    ASSERT_NO_FATAL_FAILURE(moveTo(*menu, XK_Up, MenuEntry::toggleLighting));
    pressKey(display, XK_Return);
    expectClosed(*menu);
    EXPECT_TRUE(showsFrame(looksLit)) << "lighting on again";
    EXPECT_TRUE(isRunning(program));
}

TEST_P(MenuKeys, EscapeClosesTheMenuAndChoosesNothing)
{
    ASSERT_NO_FATAL_FAILURE(startForKeys());
    const std::optional<Window> menu = openByKeys();
    ASSERT_TRUE(menu) << "no menu where the keys open it";
    pressKey(display, XK_Escape);
    expectClosed(*menu);
    EXPECT_TRUE(keepsDrawing()) << "the cube stands still";
    EXPECT_TRUE(looksLit(cubeShot())) << "lighting toggled";
    EXPECT_TRUE(isRunning(program));
}

// The open menu takes Up, moving round from the first entry to the last;
// closed, Up ends the program as before.
TEST_P(MenuKeys, UpMovesInTheOpenMenuAndQuitsOnceItIsClosed)
{
    ASSERT_NO_FATAL_FAILURE(startForKeys());
    const std::optional<Window> menu = openByKeys();
    ASSERT_TRUE(menu) << "no menu where the keys open it";
    ASSERT_NO_FATAL_FAILURE(moveTo(*menu, XK_Up, MenuEntry::quit));
    EXPECT_TRUE(isRunning(program)) << "Up in the open menu ended the program";
    pressKey(display, XK_Escape);
    expectClosed(*menu);
    EXPECT_TRUE(isRunning(program));
    pressKey(display, XK_Up);
    EXPECT_EQ(waitForExit(program, exitTimeout), 0);
}

// Both placements at the pointer; off the window the keys reach it only
// where a window manager gives it the focus, since without one the keyboard
// follows the pointer.
static std::vector<MenuKeysCase> placementsFor(unsigned long held, unsigned long key, KeysAt at)
{
    std::vector<MenuKeysCase> cases;
    if (at == KeysAt::pointer)
        cases.push_back({"MovedOnABareServer", held, key, at, Placement::moved});
    cases.push_back({"PlacedByOpenbox", held, key, at, Placement::windowManager});
    return cases;
}

static std::string keysPlacementName(const testing::TestParamInfo<MenuKeysCase>& info)
{
    return info.param.name;
}

// A row a key and where it opens, written out whole: each suite's name says
// both, as the test's name a person reads in a failure.
INSTANTIATE_TEST_SUITE_P(ShiftF10AtThePointer, MenuKeys,
                         testing::ValuesIn(placementsFor(XK_Shift_L, XK_F10, KeysAt::pointer)),
                         keysPlacementName);
INSTANTIATE_TEST_SUITE_P(MenuKeyAtThePointer, MenuKeys,
                         testing::ValuesIn(placementsFor(0, XK_Menu, KeysAt::pointer)),
                         keysPlacementName);
INSTANTIATE_TEST_SUITE_P(ShiftF10AtTheCentre, MenuKeys,
                         testing::ValuesIn(placementsFor(XK_Shift_L, XK_F10, KeysAt::centre)),
                         keysPlacementName);
INSTANTIATE_TEST_SUITE_P(MenuKeyAtTheCentre, MenuKeys,
                         testing::ValuesIn(placementsFor(0, XK_Menu, KeysAt::centre)),
                         keysPlacementName);
