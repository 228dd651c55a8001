// What the tests of the headless tools share: a fresh folder for each test,
// a tool run in it as scripts/figures and the packages run it, and the box
// round what a picture shows.
#pragma once

#include "tests/support/box.h"
#include "tests/support/work_folder.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

class ToolRun : public WorkFolderTest {
protected:
    ToolRun() : WorkFolderTest("tool-run") {}

    // Runs a tool with no display, so that an error box falls back to
    // standard error, which is kept in workFolder/stderr. A cross-build's tool
    // runs through the emulator the tests run through. Gives the exit code.
    int run(const std::string& program, const std::string& arguments)
    {
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " PROGRAM_LAUNCHER " '" +
                                    program + "' " + arguments + " 2>'" + workFolder + "/stderr'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A copy of the tool in the test's folder, where it reads vemi.bmp from
    // beside itself as the program does.
    std::string copyOf(const std::string& program)
    {
        const std::string copy =
            workFolder + "/" + std::filesystem::path(program).filename().string();
        std::filesystem::copy_file(program, copy);
        return copy;
    }

    std::string errors() const
    {
        std::ifstream file(workFolder + "/stderr");
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
};
