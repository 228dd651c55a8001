// The user's commands on a real X server: the pop-up menu and its two
// entries, the Up key, and the keys that do nothing.
#include "tests/e2e/picture.h"
#include "tests/e2e/program_fixture.h"

#include <X11/keysym.h>

enum MenuEntry { toggleLighting, quit };
static const int menuEntries = 2;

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

    // Releases the button over an entry; entries share the menu's height
    // equally, the first at the top.
    void choose(Window menu, MenuEntry entry)
    {
        const std::optional<Geometry> geometry = windowGeometry(display, menu);
        ASSERT_TRUE(geometry);
        movePointer(display, geometry->x + geometry->width / 2,
                    geometry->y + geometry->height * (2 * entry + 1) / (2 * menuEntries));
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

    // Waits for a frame that passes test.
    bool showsFrame(bool (*test)(const Image& image))
    {
        return waitUntil([&] { return test(cubeShot()); }, windowTimeout);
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

    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(toggleLighting));
    EXPECT_TRUE(showsFrame(looksTinted)) << "lighting off tints the faces";

    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(toggleLighting));
    EXPECT_TRUE(showsFrame(looksLit)) << "lighting on again";
    EXPECT_TRUE(keepsDrawing());
}

TEST_F(Commands, QuitExitsWithZero)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const std::optional<Window> menu = openMenu(5, 5);
    ASSERT_TRUE(menu) << "no menu";
    ASSERT_NO_FATAL_FAILURE(choose(*menu, quit));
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
