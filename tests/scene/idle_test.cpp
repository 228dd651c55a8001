// The idle pass: a redisplay posted every time, and angles that advance by
// 2 and 3 degrees and stay exact however long the program runs.
#include "scene/scene.h"

#include "tests/support/toolkit_double.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

TEST(IdleTest, EachPassTurnsTheCubeAndPostsARedisplay)
{
    xrot = 0.0f;
    yrot = 0.0f;
    postRedisplayCalls = 0;
    idle();
    EXPECT_EQ(xrot, 2.0f);
    EXPECT_EQ(yrot, 3.0f);
    EXPECT_EQ(postRedisplayCalls, 1);
    idle();
    EXPECT_EQ(xrot, 4.0f);
    EXPECT_EQ(yrot, 6.0f);
    EXPECT_EQ(postRedisplayCalls, 2);
}

TEST(IdleTest, AnglesStayExactOverAHundredMillionPasses)
{
    // Unwrapped float sums would have stopped at 2^25 and 2^26 long before
    // the end; wrapped, each pass shows exactly 2n and 3n degrees mod 360.
    xrot = 0.0f;
    yrot = 0.0f;
    postRedisplayCalls = 0;
    const int64_t passes = 100000000;
    int64_t mismatches = 0;
    for (int64_t n = 1; n <= passes; ++n) {
        idle();
        if (xrot != static_cast<float>(2 * n % 360) || yrot != static_cast<float>(3 * n % 360))
            ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(xrot, static_cast<float>(2 * passes % 360));
    EXPECT_EQ(yrot, static_cast<float>(3 * passes % 360));
    EXPECT_EQ(postRedisplayCalls, passes);
}

} // namespace
