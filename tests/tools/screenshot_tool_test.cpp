// x11-screenshot on a real X server: the PNG it saves holds the screen,
// pixel for pixel, on 24- and 16-bit screens; and its refusals.
#include "tests/support/x_server_test.h"
#include "tools/pictures/png_file.h"
#include "tools/driver/x11_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

static const Timeout toolTimeout = std::chrono::seconds(30);
static const int screenWidth = 320;
static const int screenHeight = 240;

// Reads a PNG as 8-bit RGB; empty if it cannot.
static RgbPicture readScreenPng(const std::string& path)
{
    RgbPicture image;
    if (!readPng(path, image))
        return {};
    return image;
}

static Rgb pixelAt(const RgbPicture& image, int x, int y)
{
    return image.pixels.at(static_cast<size_t>(y) * image.width + x);
}

class ScreenshotTool : public XServerTest {
protected:
    ScreenshotTool() : XServerTest("x11-screenshot-test") {}
    virtual int screenDepth() const
    {
        return 24;
    }

    void SetUp() override
    {
        XServerTest::SetUp();
        startServer(screenWidth, screenHeight, screenDepth());
    }

    void TearDown() override
    {
        endChild(tool, "x11-screenshot");
        XServerTest::TearDown();
    }

    std::optional<int> runTool(const std::vector<std::string>& args, const std::string& on)
    {
        if (!launch(tool, X11_SCREENSHOT_TOOL, args, on, workFolder + "/tool.log"))
            return std::nullopt;
        return waitForExit(tool, toolTimeout);
    }

    Child tool;
};

class ScreenDepth : public ScreenshotTool, public testing::WithParamInterface<int> {
protected:
    int screenDepth() const override
    {
        return GetParam();
    }
};

struct Patch {
    Geometry where;
    Rgb colour;
};

// Pure colours tell a swapped or misplaced channel; the grey tells a channel
// scaled wrongly; the corners tell rows or columns in the wrong order.
// clang-format off
static const Patch patches[] = {
//    x    y   w   h      r    g    b
    {{ 10,  10, 40, 30}, {255,   0,   0}},
    {{270,  10, 40, 30}, {  0, 255,   0}},
    {{ 10, 200, 40, 30}, {  0,   0, 255}},
    {{270, 200, 40, 30}, {255, 255, 255}},
    {{140, 100, 40, 40}, {128, 128, 128}},
};
// clang-format on

TEST_P(ScreenDepth, SavesTheWholeScreenAsPng)
{
    for (const Patch& patch : patches)
        ASSERT_TRUE(showPlainWindow(display, patch.where, patch.colour));
    const std::string out = workFolder + "/screen.png";
    ASSERT_EQ(runTool({out}, server.display), 0);

    const RgbPicture saved = readScreenPng(out);
    ASSERT_EQ(saved.width, screenWidth);
    ASSERT_EQ(saved.height, screenHeight);
    EXPECT_TRUE(saved == screenshot(display, rootWindow(display)))
        << "the file differs from the screen";
    for (const Patch& patch : patches) {
        const Rgb pixel = pixelAt(saved, patch.where.x + patch.where.width / 2,
                                  patch.where.y + patch.where.height / 2);
        if (patch.colour.r == 128) {
            // 16-bit screens keep five or six bits of the grey.
            EXPECT_NEAR(pixel.r, 128, 8);
            EXPECT_NEAR(pixel.g, 128, 8);
            EXPECT_NEAR(pixel.b, 128, 8);
        } else {
            EXPECT_TRUE(pixel == patch.colour)
                << "at " << patch.where.x << "," << patch.where.y << ": " << int{pixel.r} << ","
                << int{pixel.g} << "," << int{pixel.b};
        }
    }
}

TEST_F(ScreenshotTool, NoDisplayFailsWithoutWritingAFile)
{
    const std::string out = workFolder + "/screen.png";
    EXPECT_EQ(runTool({out}, unusedDisplay()), 1);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(ScreenshotTool, UnwritablePathFails)
{
    EXPECT_EQ(runTool({workFolder + "/no-such-folder/screen.png"}, server.display), 1);
}

TEST_F(ScreenshotTool, WrongArgumentsShowUsage)
{
    EXPECT_EQ(runTool({}, server.display), 2);
    EXPECT_EQ(runTool({"a.png", "b.png"}, server.display), 2);
}

INSTANTIATE_TEST_SUITE_P(Depths, ScreenDepth, testing::Values(24, 16),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Depth" + std::to_string(info.param);
                         });
