/*
 * Checks the settings object: getInstance gives the same pointer on every call, a new object holds
 * fixed start values, and initialize() puts those values back after every field has been changed.
 * expectStartValues is the one list of start values both value checks use.
 */
#include "foundation/AppSettings.h"

#include <gtest/gtest.h>

namespace {

using wavelorn::AppSettings;

void expectStartValues(const AppSettings& s) {
    EXPECT_DOUBLE_EQ(s.HORIZON_SCALE, 0.5);
    EXPECT_DOUBLE_EQ(s.PICK_UP_SCALE, 1.1);
    EXPECT_DOUBLE_EQ(s.START_SCALE, 1.0);
    EXPECT_EQ(s.horizon, 225);
    EXPECT_FALSE(s.isIos);
    EXPECT_EQ(s.appName, "");
    EXPECT_TRUE(s.spriteCount.empty());
    EXPECT_TRUE(s.animCache.empty());
}

TEST(AppSettings, OneInstanceForTheWholeRun) {
    AppSettings* first = AppSettings::getInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AppSettings::getInstance(), first);
}

TEST(AppSettings, NewSettingsHoldTheirStartValues) {
    expectStartValues(AppSettings());
}

TEST(AppSettings, InitializePutsEveryFieldBack) {
    AppSettings s;
    s.HORIZON_SCALE = 2;
    s.PICK_UP_SCALE = 2;
    s.START_SCALE = 2;
    s.horizon = 1;
    s.isIos = true;
    s.appName = "Wavelorn";
    // Both maps are filled so the shared check shows initialize() also empties them.
    s.spriteCount["a"] = 1;
    s.animCache["a"] = 1;
    s.initialize();
    expectStartValues(s);
}

}  // namespace
