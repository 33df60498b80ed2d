/*
 * Compares Expo and Elastic easeOut with their closed forms at sample points, checks that both end
 * exactly at one and Elastic starts exactly at zero, and that easeOutWith treats an amplitude
 * below one as one.
 */
#include "kit/timing/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct EaseCase {
    const char* curve;
    double k;
    double expected;
};

class EaseCurve : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurve, MatchesTheCurveAtSamplePoints) {
    const auto& c = GetParam();
    const double got =
        std::string(c.curve) == "expo" ? kit::Expo::easeOut(c.k) : kit::Elastic::easeOut(c.k);
    // The samples are exact in closed form, hence the 1e-12 tolerance: elastic at 0.05 is 2^−0.5 ·
    // sin(−0.25π) + 1 = 1 − 0.5 = 0.5.
    EXPECT_NEAR(got, c.expected, 1e-12) << c.curve << " at k = " << c.k;
}

// Expo: 1 - 2^(-10k). Elastic (amplitude taken as 1, period 0.4, shift 0.1):
// 2^(-10k) * sin((k - 0.1) * 5 * pi) + 1.
INSTANTIATE_TEST_SUITE_P(
    Samples, EaseCurve,
    ::testing::Values(EaseCase{"expo", 0.0, 0.0}, EaseCase{"expo", 0.1, 0.5},
                      EaseCase{"expo", 0.5, 1 - 1.0 / 32},
                      EaseCase{"expo", 0.999, 1 - std::exp2(-9.99)}, EaseCase{"elastic", 0.0, 0.0},
                      EaseCase{"elastic", 0.05, 0.5}, EaseCase{"elastic", 0.1, 1.0},
                      EaseCase{"elastic", 0.2, 1.25}, EaseCase{"elastic", 0.3, 1.0},
                      EaseCase{"elastic", 0.4, 1 - 1.0 / 16}));

TEST(Ease, BothCurvesEndExactlyAtOne) {
    EXPECT_EQ(kit::Expo::easeOut(1.0), 1.0);
    EXPECT_EQ(kit::Elastic::easeOut(1.0), 1.0);
    EXPECT_EQ(kit::Elastic::easeOut(0.0), 0.0);
}

TEST(Ease, ElasticAmplitudeBelowOneActsAsOne) {
    auto small = kit::Elastic::easeOutWith(0.1, 0.4);
    auto one = kit::Elastic::easeOutWith(1.0, 0.4);
    // EXPECT_DOUBLE_EQ allows only a few ulps, so the two curves must agree in value at each k,
    // not merely in shape.
    for (double k : {0.05, 0.2, 0.35, 0.7}) EXPECT_DOUBLE_EQ(small(k), one(k)) << k;
    // A larger amplitude swings further on the first overshoot.
    EXPECT_GT(kit::Elastic::easeOutWith(2.0, 0.4)(0.15), one(0.15) + 0.1);
}

}  // namespace
