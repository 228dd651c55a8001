// find-window, the scripts' window search: it finds a mapped window of
// exactly the title asked for, and no other, waits for one that comes late,
// gives up in time, and with --gone waits for every window of the title to go.
#include "tests/support/x_server_test.h"
#include "tools/driver/x11_driver.h"

#include <gtest/gtest.h>
// After gtest, whose names Xlib's macros would take.
#include <X11/Xlib.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace {

const char* const title = "17 - Texture Mapping";
// Generous, so that a loaded machine still passes; it only stops a tool
// that hangs.
const Timeout toolTimeout = std::chrono::seconds(30);

class FindWindowTool : public XServerTest {
protected:
    FindWindowTool() : XServerTest("find-window-test") {}
    void SetUp() override
    {
        XServerTest::SetUp();
        startServer(320, 200);
    }

    void TearDown() override
    {
        // A failed assertion can leave the tool running, so it is ended here, before the base
        // class's own teardown.
        endChild(tool, "find-window");
        XServerTest::TearDown();
    }

    // A top-level window of the test's own with that title, mapped or not.
    Window makeWindow(const char* name, bool mapped = true)
    {
        // The title is set before the window is mapped, so the tool cannot meet it mapped but
        // still unnamed.
        const Window window =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, 100, 80, 0, 0, 0);
        XStoreName(display, window, name);
        if (mapped)
            XMapWindow(display, window);
        // Xlib buffers requests; without the sync the tool, a client of its own, could search
        // before the server has the window.
        XSync(display, False);
        return window;
    }

    bool start(const std::vector<std::string>& args)
    {
        // One test may run the tool several times, so the last run's output is removed before the
        // next.
        std::filesystem::remove(workFolder + "/tool.log");
        return launch(tool, FIND_WINDOW_TOOL, args, server.display, workFolder + "/tool.log");
    }

    // Runs the tool to its end: its exit code, or none if it hung.
    std::optional<int> run(const std::vector<std::string>& args)
    {
        // An empty result also means the tool did not start. It equals no exit code, so an
        // EXPECT_EQ against a number fails either way.
        if (!start(args))
            return std::nullopt;
        return waitForExit(tool, toolTimeout);
    }

    // Empty when the tool has printed nothing.
    std::string firstLine() const
    {
        std::istringstream output(childOutput(tool));
        std::string line;
        std::getline(output, line);
        return line;
    }

    Child tool;
};

TEST_F(FindWindowTool, PrintsTheWindowOfThatTitle)
{
    // A window with another title stands first, so taking whichever window is found would print
    // the wrong id.
    makeWindow("Another program");
    const Window window = makeWindow(title);
    EXPECT_EQ(run({title, "5"}), 0);
    EXPECT_EQ(firstLine(), std::to_string(window));
}

TEST_F(FindWindowTool, WaitsForAWindowThatMapsLate)
{
    const Window window = makeWindow(title, false);
    ASSERT_TRUE(start({title, "20"}));
    // Half a second lets the tool start and search while the window has its title but is not yet
    // mapped.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(isRunning(tool)) << "it gave up before the window mapped";
    XMapWindow(display, window);
    XSync(display, False);
    EXPECT_EQ(waitForExit(tool, toolTimeout), 0);
    EXPECT_EQ(firstLine(), std::to_string(window));
}

// What stands on the screen while the window asked for does not.
struct MissingCase {
    const char* name;
    const char* windowTitle;
    bool mapped;
};

void PrintTo(const MissingCase& missing, std::ostream* out)
{
    *out << missing.name;
}

// The first longer title holds the whole of the one asked for, and the shorter one is its
// beginning, so a match on part of a title in either direction is caught.
const MissingCase missingCases[] = {
    {"noWindow", nullptr, true},
    {"titleThatGoesOn", "17 - Texture Mapping (2)", true},
    {"titleThatStopsShort", "17 - Texture", true},
    {"titleInOtherCase", "17 - texture mapping", true},
    {"unmapped", title, false},
};

class MissingWindow : public FindWindowTool, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingWindow, GivesUpWhenTheTimeIsUp)
{
    if (GetParam().windowTitle)
        makeWindow(GetParam().windowTitle, GetParam().mapped);
    // Timed from before the launch, so starting the tool adds to the second it must wait and
    // cannot make a full wait look short.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(run({title, "1"}), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(1))
        << "it gave up before its time";
    EXPECT_EQ(firstLine(), "find-window: no window \"" + std::string(title) + "\"")
        << "it printed a window";
}

INSTANTIATE_TEST_SUITE_P(Titles, MissingWindow, testing::ValuesIn(missingCases),
                         [](const testing::TestParamInfo<MissingCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FindWindowTool, GoneWaitsUntilTheLastWindowOfTheTitleIsDestroyed)
{
    const Window first = makeWindow(title);
    // The second window is never mapped: with --gone an unmapped window still counts, though the
    // plain search passes it over.
    const Window second = makeWindow(title, false);
    ASSERT_TRUE(start({"--gone", title, "20"}));
    // On the second pass only the unmapped window is left, and the tool must still be waiting for
    // it.
    for (Window window : {first, second}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_TRUE(isRunning(tool)) << "it ended while a window of the title was left";
        XDestroyWindow(display, window);
        XSync(display, False);
    }
    EXPECT_EQ(waitForExit(tool, toolTimeout), 0);
}

TEST_F(FindWindowTool, GoneEndsAtOnceWhenThereIsNone)
{
    makeWindow("17 - Texture Mapping (2)");
    // With no time to wait, the first look must be enough, and the longer title must not count as
    // a match.
    EXPECT_EQ(run({"--gone", title, "0"}), 0);
}

TEST_F(FindWindowTool, GoneGivesUpOnAWindowThatStays)
{
    for (bool mapped : {true, false}) {
        SCOPED_TRACE(mapped ? "mapped" : "unmapped");
        const Window window = makeWindow(title, mapped);
        EXPECT_EQ(run({"--gone", title, "1"}), 1);
        // Destroyed before the next round, or the mapped window would still be there to hold the
        // tool and the unmapped one would prove nothing.
        XDestroyWindow(display, window);
        XSync(display, False);
    }
}

TEST_F(FindWindowTool, WrongArgumentsShowUsage)
{
    // Wrong usage exits with 2, apart from the 1 of a search that ran out of time.
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {title},
        {"--gone", title},
        {title, "soon"},
        {title, "-1"},
        {title, "5s"},
        {title, "5", "more"},
        {"--gone", title, "5", "more"},
    };
    for (const auto& args : wrong) {
        SCOPED_TRACE(testing::PrintToString(args));
        EXPECT_EQ(run(args), 2);
        EXPECT_NE(childOutput(tool).find("usage:"), std::string::npos);
    }
}

TEST_F(FindWindowTool, ServerThatIsNotThereFails)
{
    // Launched directly because start() always passes the display of the running server.
    ASSERT_TRUE(
        launch(tool, FIND_WINDOW_TOOL, {title, "1"}, unusedDisplay(), workFolder + "/tool.log"));
    EXPECT_EQ(waitForExit(tool, toolTimeout), 1);
    // A window not found also exits with 1, so the message is what tells the two failures apart.
    EXPECT_NE(childOutput(tool).find("cannot connect"), std::string::npos);
}

} // namespace
