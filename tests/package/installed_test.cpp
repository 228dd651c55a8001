// The installed package run as a person runs it: the command on PATH inside
// the root it was installed into, on this test's own X server, with the
// same checks as the end-to-end tests of the built program.
//
// Usage: installed-package-tests [gtest options] ROOT
// ROOT has /proc mounted, which the program finds its folder through: / in
// autopkgtest's root, or a root of the package's Depends alone, which the
// package stage makes.
#include "tests/e2e/program_fixture.h"

#include <filesystem>
#include <iostream>

namespace {

// The root the package was installed into; main sets it.
std::string root;

const char* const bitmap = "/usr/lib/texture-mapping/vemi.bmp";

class InstalledPackage : public ProgramTest {
protected:
    void TearDown() override
    {
        ProgramTest::TearDown();
        // The bitmap goes back in place for the next test and for the purge,
        // which must find every file it installed.
        if (std::filesystem::exists(root + bitmap + ".aside"))
            std::filesystem::rename(root + bitmap + ".aside", root + bitmap);
    }

    // chroot runs the command through PATH, as a shell would; nothing of
    // this machine's own can answer for it, since only the root has it.
    void launchInstalled()
    {
        ASSERT_TRUE(launch(program, "/usr/sbin/chroot", {root, "texture-mapping"}, server.display,
                           workFolder + "/program.log", {"PATH=/usr/local/bin:/usr/bin:/bin"}))
            << "cannot run chroot";
    }
};

TEST_F(InstalledPackage, CommandOnPathShowsTheLitTexturedCube)
{
    ASSERT_NO_FATAL_FAILURE(launchInstalled());
    const std::optional<Window> found = waitForWindow(display, mainTitle, windowTimeout);
    ASSERT_TRUE(found) << "no window titled \"" << mainTitle << "\"";
    window = *found;
    expectLitShippedImageOnTheCube();
}

TEST_F(InstalledPackage, WithoutItsBitmapShowsTwoErrorBoxesThenExitsWithOne)
{
    std::filesystem::rename(root + bitmap, root + bitmap + ".aside");
    ASSERT_NO_FATAL_FAILURE(launchInstalled());
    // SDL's: the program's own box stands in only where SDL's cannot show,
    // and this server has the core fonts SDL's needs.
    expectTwoErrorBoxesThenExitWithOne(BoxMaker::sdl);
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2 || !std::filesystem::is_regular_file(std::string(argv[1]) + bitmap)) {
        std::cerr << "usage: installed-package-tests [gtest options] ROOT\n"
                     "ROOT: a root with the package installed\n";
        return 2;
    }
    root = argv[1];
    return RUN_ALL_TESTS();
}
