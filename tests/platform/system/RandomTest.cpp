/*
 * Checks Random: reseeding replays the same draws, below(n) stays in [0, n) and reaches all six
 * values in 2000 draws, and unit() stays in [0, 1).
 */
#include "platform/system/Random.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

using zv::Random;

TEST(Random, SameSeedGivesSameSequence)
{
    Random::seed(42);
    std::vector<int> a;
    for (int i = 0; i < 50; ++i)
        a.push_back(Random::below(1000));
    Random::seed(42);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(a[i], Random::below(1000)) << "draw " << i;
}

TEST(Random, BelowStaysInRangeAndCoversIt)
{
    Random::seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::below(6);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    // A zero or negative bound gives 0 rather than failing.
    EXPECT_EQ(Random::below(0), 0);
    EXPECT_EQ(Random::below(-3), 0);
}

TEST(Random, UnitIsHalfOpen)
{
    Random::seed(9);
    for (int i = 0; i < 2000; ++i) {
        double u = Random::unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}
