/*
 * Tests kit::Date::now. In real time it gives whole seconds in milliseconds, lying between two
 * std::time reads. setFixedNow pins it to a given second count until it is reset with nullopt.
 */
#include "kit/base/Date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "kit/base/Numbers.h"

namespace {

TEST(Date, NowIsWholeSecondsInMilliseconds) {
    const double before = static_cast<double>(std::time(nullptr));
    const double now = kit::Date::now().getTime();
    const double after = static_cast<double>(std::time(nullptr));
    EXPECT_EQ(std::fmod(now, 1000.0), 0.0);
    EXPECT_GE(now, before * 1000.0);
    EXPECT_LE(now, after * 1000.0);
}

TEST(Date, FixedNowGivesThePictureTimeText) {
    kit::Date::setFixedNow(1734192345);
    EXPECT_EQ(kit::Date::now().getTime(), 1734192345000.0);
    EXPECT_EQ(kit::formatGeneral(kit::Date::now().getTime()), "1.734192345e+12");
    kit::Date::setFixedNow(std::nullopt);
    EXPECT_NE(kit::Date::now().getTime(), 1734192345000.0);
}

}  // namespace
