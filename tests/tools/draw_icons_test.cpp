// The icon builder run as the packages' builds run it. Its icons must show
// the cube filling a square of their size, on a background the menu's own
// shows through; a size it cannot draw, or a cube it cannot tell from the
// background, must be refused with nothing saved. The icons kept in the tree,
// which the builds ship, must be what it draws, but for rounding.
#include "tests/support/fixtures.h"
#include "tests/tools/tool_run.h"
#include "tools/assets/bmp_writer.h"
#include "tools/pictures/png_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// An icon as the builder saved it, with its opacity: readPng refuses a
// file saved without it.
struct Icon : RgbaPicture {
    uint8_t alpha(int x, int y) const
    {
        return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3];
    }
};

using DrawIconsTest = ToolRun;

// The smallest and the largest of the hicolor sizes the package ships, and
// one between.
class DrawIcons : public DrawIconsTest, public testing::WithParamInterface<int> {};

TEST_P(DrawIcons, IsTheCubeFillingATransparentSquare)
{
    const int size = GetParam();
    const std::string copy = copyOf(DRAW_ICONS);
    ASSERT_TRUE(writeFile(workFolder + "/vemi.bmp", encodeBmp(quadrantImage())));
    ASSERT_EQ(run(copy, "png '" + workFolder + "' " + std::to_string(size)), 0) << errors();
    Icon icon;
    ASSERT_TRUE(readPng(workFolder + "/icon-" + std::to_string(size) + ".png", icon));
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);

    // The background is clear, the cube's middle solid.
    EXPECT_EQ(icon.alpha(0, 0), 0);
    EXPECT_EQ(icon.alpha(size - 1, 0), 0);
    EXPECT_EQ(icon.alpha(0, size - 1), 0);
    EXPECT_EQ(icon.alpha(size - 1, size - 1), 0);
    EXPECT_EQ(icon.alpha(size / 2, size / 2), 255);
    const uint8_t* middle = &icon.rgba[(static_cast<size_t>(size / 2) * size + size / 2) * 4];
    EXPECT_GT(std::max({middle[0], middle[1], middle[2]}), 100) << "the cube's middle is dark";

    // The cube spans the icon but for a sixteenth on each side, across or
    // down, whichever is longer, and sits in its middle.
    Box box = {size, size, -1, -1};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (icon.alpha(x, y) > 0) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.bottom = std::min(box.bottom, y);
                box.top = std::max(box.top, y);
            }
    const int span = std::max(box.right - box.left, box.top - box.bottom) + 1;
    EXPECT_NEAR(span, size * 7.0 / 8.0, 1.0 + size / 64.0);
    EXPECT_NEAR((box.left + box.right + 1) / 2.0, size / 2.0, 1.0);
    EXPECT_NEAR((box.bottom + box.top + 1) / 2.0, size / 2.0, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DrawIcons, testing::Values(16, 48, 256));

TEST_F(DrawIconsTest, IconSizeOutOfRangeIsRefusedWithNothingSaved)
{
    const std::string copy = copyOf(DRAW_ICONS);
    ASSERT_TRUE(writeFile(workFolder + "/vemi.bmp", encodeBmp(quadrantImage())));
    std::filesystem::create_directory(workFolder + "/icons");
    for (const char* size : {"0", "513", "16px", "-16"}) {
        EXPECT_EQ(run(copy, "png '" + workFolder + "/icons' 16 " + size), 2) << size;
        EXPECT_TRUE(std::filesystem::is_empty(workFolder + "/icons")) << size;
    }
}

// A black image leaves a cube that cannot be told from the background.
TEST_F(DrawIconsTest, IconOfABlackCubeIsRefusedWithNothingSaved)
{
    const std::string copy = copyOf(DRAW_ICONS);
    ASSERT_TRUE(
        writeFile(workFolder + "/vemi.bmp", encodeBmp(filledPicture(64, 64, Rgb{0, 0, 0}))));
    std::filesystem::create_directory(workFolder + "/icons");
    EXPECT_EQ(run(copy, "png '" + workFolder + "/icons' 16"), 1);
    EXPECT_TRUE(std::filesystem::is_empty(workFolder + "/icons"));
    EXPECT_NE(errors().find("no lit pixel"), std::string::npos) << errors();
}

// After a change to the scene, the image or the builder, scripts/figures
// draws the kept icons again. Another processor's GL rounds a few pixels
// otherwise (docs/packages.md#the-image-and-the-icons-kept-as-drawn), as
// the window's icon test allows for too.
TEST_F(DrawIconsTest, KeptIconsAreWhatItDraws)
{
    const int rounding = 8;
    const std::string copy = copyOf(DRAW_ICONS);
    std::filesystem::copy_file(KEPT_IMAGE, workFolder + "/vemi.bmp");
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KEPT_ICONS)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        int size = 0;
        char end = 0;
        ASSERT_EQ(std::sscanf(name.c_str(), "icon-%d.pn%c", &size, &end), 2);
        ASSERT_EQ(run(copy, "png '" + workFolder + "' " + std::to_string(size)), 0) << errors();
        Icon drawn, keptIcon;
        ASSERT_TRUE(readPng(workFolder + "/" + name, drawn));
        ASSERT_TRUE(readPng(entry.path().string(), keptIcon));
        ASSERT_EQ(keptIcon.width, size);
        ASSERT_EQ(keptIcon.height, size);
        ASSERT_EQ(drawn.rgba.size(), keptIcon.rgba.size());
        int largest = 0;
        for (size_t at = 0; at < drawn.rgba.size(); ++at)
            largest = std::max(largest, std::abs(drawn.rgba[at] - keptIcon.rgba[at]));
        EXPECT_LE(largest, rounding) << "the kept icon is not what draw-icons draws";
        ++kept;
    }
    EXPECT_GT(kept, 0);
}

} // namespace
