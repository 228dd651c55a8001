// start-x-server, the scripts' X server: it serves the screen it was asked
// for until it is told to end, takes its server along however it ends, and
// says when it cannot serve.
#include "tests/support/work_folder.h"
#include "tools/driver/x11_driver.h"

#include <gtest/gtest.h>
// After gtest, whose names Xlib's macros would take.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

static const Timeout toolTimeout = std::chrono::seconds(30);

class StartXServerTool : public WorkFolderTest {
protected:
    StartXServerTool() : WorkFolderTest("start-x-server-test") {}

    void TearDown() override
    {
        stopChild(tool);
        if (HasFailure() && !tool.logPath.empty())
            std::cerr << "start-x-server printed:\n" << childOutput(tool) << "\n";
        WorkFolderTest::TearDown();
    }

    bool start(const std::vector<std::string>& args, const std::vector<std::string>& variables = {})
    {
        // A fresh log, so that what an earlier run printed is not read as
        // this one's. The tool needs no display; the one named serves none.
        std::filesystem::remove(workFolder + "/tool.log");
        return launch(tool, START_X_SERVER_TOOL, args, unusedDisplay(), workFolder + "/tool.log",
                      variables);
    }

    // The display the tool printed on its first line, once it has.
    std::string displayPrinted()
    {
        std::string line;
        waitUntil(
            [&] {
                std::istringstream output(childOutput(tool));
                return std::getline(output, line) && !output.eof();
            },
            toolTimeout);
        return line;
    }

    std::string serverLog() const
    {
        return workFolder + "/xvfb.log";
    }

    // The server the tool started: its one child.
    pid_t serverProcess() const
    {
        const std::string task = std::to_string(tool.pid);
        std::ifstream children("/proc/" + task + "/task/" + task + "/children");
        pid_t server = 0;
        children >> server;
        return server;
    }

    Child tool;
};

// Whether a client can connect to the display now.
static bool serves(const std::string& name)
{
    Display* display = XOpenDisplay(name.c_str());
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

// Whether the process has ended, reaped or not. Its display tells nothing:
// a server started meanwhile elsewhere may take the number it gave up.
static bool ended(pid_t process)
{
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string state;
    stat.ignore(std::numeric_limits<std::streamsize>::max(), ')');
    return !(stat >> state) || state == "Z";
}

TEST_F(StartXServerTool, ServesTheScreenAskedFor)
{
    ASSERT_TRUE(start({"320x200", serverLog()}));
    const std::string name = displayPrinted();
    ASSERT_EQ(name.rfind(':', 0), 0u) << "printed: " << name;

    Display* display = XOpenDisplay(name.c_str());
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(DisplayWidth(display, DefaultScreen(display)), 320);
    EXPECT_EQ(DisplayHeight(display, DefaultScreen(display)), 200);
    EXPECT_EQ(DefaultDepth(display, DefaultScreen(display)), 24);

    // The scripts' programs come and go, and the server stays as the last
    // one left it: one that reset when its last client left would forget
    // the root's properties.
    const Atom mark = XInternAtom(display, "START_X_SERVER_TEST", False);
    const unsigned char value = 1;
    XChangeProperty(display, DefaultRootWindow(display), mark, XA_CARDINAL, 8, PropModeReplace,
                    &value, 1);
    XCloseDisplay(display);
    display = XOpenDisplay(name.c_str());
    ASSERT_NE(display, nullptr);
    int count = 0;
    Atom* properties = XListProperties(display, DefaultRootWindow(display), &count);
    EXPECT_NE(std::find(properties, properties + count, mark), properties + count)
        << "the server reset when its last client left";
    XFree(properties);
    XCloseDisplay(display);
    EXPECT_TRUE(isRunning(tool));
}

TEST_F(StartXServerTool, EndsItsServerWhenToldTo)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        ASSERT_TRUE(start({"320x200", serverLog()}));
        ASSERT_TRUE(serves(displayPrinted()));
        const pid_t server = serverProcess();
        ASSERT_GT(server, 0);
        kill(tool.pid, signal);
        EXPECT_EQ(waitForExit(tool, toolTimeout), 0);
        EXPECT_TRUE(ended(server));
    }
}

TEST_F(StartXServerTool, KilledOutrightTakesItsServerAlong)
{
    ASSERT_TRUE(start({"320x200", serverLog()}));
    ASSERT_TRUE(serves(displayPrinted()));
    const pid_t server = serverProcess();
    ASSERT_GT(server, 0);
    stopChild(tool);
    EXPECT_TRUE(waitUntil([&] { return ended(server); }, toolTimeout))
        << "the server outlived the tool";
}

TEST_F(StartXServerTool, ServerThatCannotStartFails)
{
    // No Xvfb on this PATH.
    ASSERT_TRUE(start({"320x200", serverLog()}, {"PATH=" + workFolder}));
    EXPECT_EQ(waitForExit(tool, toolTimeout), 1);
    EXPECT_NE(childOutput(tool).find("Xvfb did not start"), std::string::npos);
}

TEST_F(StartXServerTool, ServerThatEndsFirstFails)
{
    ASSERT_TRUE(start({"320x200", serverLog()}));
    ASSERT_TRUE(serves(displayPrinted()));
    const pid_t server = serverProcess();
    ASSERT_GT(server, 0);
    kill(server, SIGKILL);
    EXPECT_EQ(waitForExit(tool, toolTimeout), 1);
    EXPECT_NE(childOutput(tool).find("ended by itself"), std::string::npos);
}

TEST_F(StartXServerTool, WrongArgumentsShowUsage)
{
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"320x200"},
        {"320x200", serverLog(), "more"},
        {"320", serverLog()},
        {"0x200", serverLog()},
        {"320x200x24", serverLog()},
        {"-320x200", serverLog()},
        {"999999x200", serverLog()},
    };
    for (const auto& args : wrong) {
        SCOPED_TRACE(testing::PrintToString(args));
        ASSERT_TRUE(start(args));
        EXPECT_EQ(waitForExit(tool, toolTimeout), 2);
        EXPECT_NE(childOutput(tool).find("usage:"), std::string::npos);
    }
}
