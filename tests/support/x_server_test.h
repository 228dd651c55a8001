// The fixture of the tests that drive an X server: each test gets an Xvfb
// of its own, a connection to it and a work folder, and whatever it started
// is ended with it.
#pragma once

#include "tests/support/work_folder.h"
#include "tools/driver/x11_driver.h"

#include <string>
#include <vector>

class XServerTest : public WorkFolderTest {
protected:
    using WorkFolderTest::WorkFolderTest;
    // For SetUp, once the work folder is made: a width x height server of
    // that depth, started with Xvfb's options, and the connection to it.
    void startServer(int width, int height, int depth = 24,
                     const std::vector<std::string>& options = {});
    // For TearDown: ends child, and shows what it printed, under name, when
    // the test failed.
    void endChild(Child& child, const std::string& name);
    // Closes the connection and stops the server, then removes the folder.
    void TearDown() override;

    XServer server;
    Display* display = nullptr;
};
