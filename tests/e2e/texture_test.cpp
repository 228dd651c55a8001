// The texture on a real X server: the shipped image on the cube, the two
// error boxes when it is missing, and the one box when GL refuses it.
#include "tests/e2e/error_box.h"
#include "tests/e2e/program_fixture.h"
#include "tools/assets/bmp_writer.h"
#include "tools/looks/shot_measures.h"

#include <filesystem>

using Texture = ProgramTest;

TEST_F(Texture, ShippedImageShowsOnTheCube)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    expectLitShippedImageOnTheCube();
}

TEST_F(Texture, MissingBitmapShowsTwoErrorBoxesThenExitsWithOne)
{
    // A copy of the program in a folder without the bitmap.
    const std::string copy = workFolder + "/" + programName();
    std::filesystem::copy_file(builtProgram(), copy);
    ASSERT_NO_FATAL_FAILURE(launchProgram({}, copy));
    expectTwoErrorBoxesThenExitWithOne();
}

TEST_F(Texture, ImageGlRefusesShowsOneErrorBoxThenExitsWithOne)
{
    // A well-formed bitmap one texel wider than the server's GL can hold,
    // beside a copy of the program.
    const std::optional<int> limit = glMaxTextureSize(display);
    ASSERT_TRUE(limit) << "no GL on " << server.display;
    const int width = *limit + 1;
    const std::string copy = workFolder + "/" + programName();
    std::filesystem::copy_file(builtProgram(), copy);
    ASSERT_TRUE(
        writeFile(workFolder + "/vemi.bmp", encodeBmp(filledPicture(width, 1, Rgb{200, 100, 50}))));
    ASSERT_NO_FATAL_FAILURE(launchProgram({}, copy));

    const auto box = settledErrorBox(display);
    ASSERT_TRUE(box) << "no error box";
    EXPECT_TRUE(isRunning(program)) << "the box waits for the user";
    ASSERT_NO_FATAL_FAILURE(pressOk(display, box->first));
    EXPECT_EQ(waitForExit(program, exitTimeout), 1);
}
