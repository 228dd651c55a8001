// The end-to-end fixture: each test gets its own Xvfb, a connection to it
// and a work folder, and runs the real program there.
#pragma once

#include "tools/x11_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

extern const char* const mainTitle;

// Generous, so that a loaded two-core machine still passes; they only guard
// against a test hanging.
extern const Timeout windowTimeout;
extern const Timeout exitTimeout;

class ProgramTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs program (the built one unless given) with args on this test's
    // server; startProgram also waits for its window and keeps it in window.
    void launchProgram(const std::vector<std::string>& args = {},
                       const std::string& program = builtProgram());
    void startProgram(const std::vector<std::string>& args = {});

    static std::string builtProgram();
    // Its file name, which a copy keeps: Windows knows a program by it.
    static std::string programName();

    Image windowShot();
    // Waits for a screenshot that shows the cube, past the first black frames.
    Image cubeShot();
    // Says whether the window goes on showing new pictures, frame after frame.
    bool keepsDrawing();
    void movePointerIntoWindow(int x, int y);

    XServer server;
    Display* display = nullptr;
    Child program;
    Window window = 0;
    std::string workFolder;
};
