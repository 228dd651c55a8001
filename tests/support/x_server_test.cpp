// The X server tests' fixture: the server lives as long as the test, and a
// failing test shows what its program printed.
#include "tests/support/x_server_test.h"

#include <iostream>

void XServerTest::startServer(int width, int height, int depth,
                              const std::vector<std::string>& options)
{
    ASSERT_TRUE(startXServer(server, width, height, depth, "/dev/null", options))
        << "cannot start Xvfb";
    display = connectTo(server.display);
    ASSERT_NE(display, nullptr) << "cannot connect to " << server.display;
}

void XServerTest::endChild(Child& child, const std::string& name)
{
    stopChild(child);
    if (HasFailure() && !child.logPath.empty())
        std::cerr << name << " printed:\n" << childOutput(child) << "\n";
}

void XServerTest::TearDown()
{
    if (display)
        disconnect(display);
    display = nullptr;
    stopXServer(server);
    WorkFolderTest::TearDown();
}
