/*
 * Tests kit::Math::random: its values lie in [0, 1), spread evenly over ten buckets for a fixed
 * seed, repeat for the same seed, and can come from a source function that tests install and
 * remove again with nullptr.
 */
#include "kit/base/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<double> draw(int count) {
    std::vector<double> values;
    for (int i = 0; i < count; ++i) values.push_back(kit::Math::random());
    return values;
}

TEST(MathRandom, StaysInZeroToOneAndSpreadsEvenly) {
    kit::Math::seedRandom(7);
    int buckets[10] = {};
    for (double r : draw(100000)) {
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        // Truncating r * 10 gives a bucket from 0 to 9, and r < 1 keeps the index from reaching
        // 10.
        ++buckets[static_cast<int>(r * 10)];
    }
    for (int count : buckets) {
        // 100000 draws over ten buckets gives about 10000 each, with 500 either way allowed.
        EXPECT_NEAR(count, 10000, 500);
    }
}

TEST(MathRandom, SameSeedRepeatsTheSequence) {
    kit::Math::seedRandom(42);
    const auto first = draw(5);
    kit::Math::seedRandom(42);
    EXPECT_EQ(draw(5), first);
    kit::Math::seedRandom(43);
    EXPECT_NE(draw(5), first);
}

TEST(MathRandom, TestsCanSupplyExactValues) {
    kit::Math::setRandomSource([] { return 0.0; });
    EXPECT_EQ(kit::Math::random(), 0.0);
    // Clearing the source returns to the seeded generator, which gives different consecutive
    // values.
    kit::Math::setRandomSource(nullptr);
    kit::Math::seedRandom(1);
    const double a = kit::Math::random();
    const double b = kit::Math::random();
    EXPECT_NE(a, b);
}

}  // namespace
