#include "kit/base/Gc.h"

#include <gtest/gtest.h>

#include "kit/base/Clock.h"

namespace {

class GcTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kit::Clock::useVirtual(0);
        kit::collectPending();
    }
    void TearDown() override { kit::Clock::useReal(); }
};

// Giving pages back can stall for tens of milliseconds: a request, however many come in a
// burst, only marks the work, and it is done once, when the window asks.
TEST_F(GcTest, RequestsWaitForTheWindowAndAreDoneOncePerBurst) {
    const auto before = kit::fullCollectionCount();
    EXPECT_FALSE(kit::collectionPending());
    EXPECT_EQ(kit::collectionWaitedMs(), 0);

    for (int i = 0; i < 5; ++i) kit::requestFullCollection();
    EXPECT_EQ(kit::fullCollectionCount() - before, 5u);
    EXPECT_TRUE(kit::collectionPending());

    kit::Clock::advance(700);
    kit::requestFullCollection();  // a later request does not restart the wait
    EXPECT_EQ(kit::collectionWaitedMs(), 700);

    EXPECT_TRUE(kit::collectPending());
    EXPECT_FALSE(kit::collectionPending());
    EXPECT_EQ(kit::collectionWaitedMs(), 0);
    EXPECT_FALSE(kit::collectPending());
}

}  // namespace
