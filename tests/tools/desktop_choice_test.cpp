// The driver's choice of desktop from the launcher's first word: by what the
// word runs, found through PATH and its links, not by how it is spelt.
#include "tests/support/work_folder.h"
#include "tools/driver/x11_desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

struct LauncherCase {
    const char* name;
    std::vector<std::string> launcher;
    bool wine;
};

void PrintTo(const LauncherCase& launcher, std::ostream* out)
{
    *out << launcher.name;
}

class DesktopChoice : public testing::TestWithParam<LauncherCase> {
protected:
    // A folder on PATH, alone, with a program named wine and a link to it
    // by another name, as Debian's alternatives lead /usr/bin/wine on to
    // wine-stable; and a program of another name.
    void SetUp() override
    {
        folder = makeWorkFolder("desktop-choice");
        ASSERT_FALSE(folder.empty());
        for (const char* program : {"wine", "qemu-aarch64"}) {
            std::ofstream(folder / program) << "#!/bin/sh\n";
            fs::permissions(folder / program, fs::perms::owner_all);
        }
        fs::create_symlink(folder / "wine", folder / "windows-launcher");
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        setenv("PATH", folder.c_str(), 1);
    }

    void TearDown() override
    {
        setenv("PATH", oldPath.c_str(), 1);
        fs::remove_all(folder);
    }

    fs::path folder;
    std::string oldPath;
};

TEST_P(DesktopChoice, IsWinesOnlyForWinesLauncher)
{
    std::vector<std::string> launcher = GetParam().launcher;
    if (!launcher.empty() && launcher.front().front() == '/')
        launcher.front() = (folder / launcher.front().substr(1)).string();
    const Desktop& expected = GetParam().wine ? wineDesktop : xServerDesktop;
    EXPECT_EQ(&desktopFor(launcher), &expected);
}

// A leading slash stands for the test's folder.
INSTANTIATE_TEST_SUITE_P(
    Launchers, DesktopChoice,
    testing::Values(LauncherCase{"None", {}, false}, LauncherCase{"WineByName", {"wine"}, true},
                    LauncherCase{"WineByPath", {"/wine"}, true},
                    LauncherCase{"LinkToWine", {"windows-launcher"}, true},
                    LauncherCase{"PathOfLinkToWine", {"/windows-launcher"}, true},
                    LauncherCase{
                        "Emulator", {"qemu-aarch64", "-L", "/usr/aarch64-linux-gnu"}, false},
                    LauncherCase{"NotOnPath", {"winecfg"}, false}),
    [](const testing::TestParamInfo<LauncherCase>& info) { return std::string(info.param.name); });
