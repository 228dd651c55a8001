// The end-to-end fixture: each test gets its own Xvfb, a connection to it
// and a work folder, and runs the real program there.
#pragma once

#include "tests/e2e/error_box.h"
#include "tests/support/x_server_test.h"
#include "tools/driver/x11_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

extern const char* const mainTitle;

// Generous, so that a loaded two-core machine still passes; they only guard
// against a test hanging.
extern const Timeout windowTimeout;
extern const Timeout exitTimeout;

class ProgramTest : public XServerTest {
protected:
    ProgramTest() : XServerTest("texture-mapping-e2e") {}
    void SetUp() override;
    void TearDown() override;

    // Runs program (the built one unless given) with args on this test's
    // server; startProgram also waits for its window and keeps it in window.
    void launchProgram(const std::vector<std::string>& args = {},
                       const std::string& program = builtProgram());
    void startProgram(const std::vector<std::string>& args = {});
    // Where a start-up that shows no window stands: the program ended, has
    // made no window, has one that was never mapped, or has one mapped where
    // the driver does not look.
    std::string startUpState();
    // A window manager on this test's server, for the windows started after.
    void startWindowManager();

    static std::string builtProgram();
    // Its file name, which a copy keeps: Windows knows a program by it.
    static std::string programName();

    RgbPicture windowShot();
    // Waits for a screenshot that shows the cube, past the first black frames.
    RgbPicture cubeShot();
    // Says whether the window goes on showing new pictures, frame after frame.
    bool keepsDrawing();
    void movePointerIntoWindow(int x, int y);

    // The checks of a started program that the tests of an installed package
    // make too. Whatever angle the cube has turned to, its lit faces show the
    // white arrow and all four corner colours: a cube left untextured is flat
    // white or grey, and an image of other colours lacks some of the hues.
    void expectLitShippedImageOnTheCube();
    // A program launched without its bitmap: the reader's "Error" box, then
    // the scene's, each waiting for the user, then exit code 1; each box
    // drawn by maker.
    void expectTwoErrorBoxesThenExitWithOne(BoxMaker maker = BoxMaker::any);

    // Room for the window, for a menu opened near its corner and for the
    // error box, which SDL centres on the screen; a test may ask for more
    // before SetUp.
    int screenWidth = 640;
    int screenHeight = 480;
    // Xvfb's options for the test's server, such as the fonts it holds.
    std::vector<std::string> serverOptions;
    Child program;
    Child windowManager;
    Window window = 0;
};
