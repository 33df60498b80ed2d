/*
 * Tests check that a Corvane_Event built from a type and parameters neither bubbles nor can be
 * cancelled unless both flags are passed. They also check that a listener on the dispatching
 * sprite can read the std::any parameters back by their exact types, while its parent hears
 * nothing.
 */
#include "foundation/Corvane_Event.h"

#include <gtest/gtest.h>

#include "foundation/AppEventTypes.h"
#include "kit/display/Sprite.h"

namespace {

using wavelorn::Corvane_Event;

// A plain value type packed into params, to show that an arbitrary copyable struct comes back
// through any_cast.
struct PressPoint {
    double stageX, stageY;
    int touchPointID;
};

TEST(Corvane_Event, TypeAndParamsOnlyGiveANonBubblingEvent) {
    Corvane_Event event(wavelorn::AppEventType::EXIT_APP, {});
    EXPECT_EQ(event.type(), "exitApp");
    EXPECT_FALSE(event.bubbles());
    EXPECT_FALSE(event.cancelable());
    EXPECT_TRUE(event.params.empty());

    Corvane_Event both("x", {}, true, true);
    EXPECT_TRUE(both.bubbles());
    EXPECT_TRUE(both.cancelable());
}

TEST(Corvane_Event, ListenerReadsParamsAndParentDoesNotHear) {
    auto parent = kit::make<kit::Sprite>();
    auto tile = kit::make<kit::Sprite>();
    parent->addChild(tile);

    int parentHeard = 0;
    int touchId = -1;
    kit::EventDispatcher* sender = nullptr;
    parent->addEventListener(wavelorn::AppEventType::ON_OBJECT_DOWN,
                             [&](kit::Event&) { ++parentHeard; });
    tile->addEventListener(wavelorn::AppEventType::ON_OBJECT_DOWN, [&](kit::Event& e) {
        // A reference dynamic_cast throws std::bad_cast if the dispatched event were not a
        // Corvane_Event.
        auto& event = dynamic_cast<Corvane_Event&>(e);
        ASSERT_EQ(event.params.size(), 2u);
        // any_cast must name the exact stored type; the tile was stored as shared_ptr<Sprite>, and
        // any other type would throw std::bad_any_cast.
        sender = std::any_cast<std::shared_ptr<kit::Sprite>>(event.params[0]).get();
        touchId = std::any_cast<PressPoint>(event.params[1]).touchPointID;
    });

    Corvane_Event event(wavelorn::AppEventType::ON_OBJECT_DOWN, {tile, PressPoint{10, 20, 3}});
    tile->dispatchEvent(event);
    EXPECT_EQ(sender, tile.get());
    EXPECT_EQ(touchId, 3);
    // Zero because the event was built without bubbling.
    EXPECT_EQ(parentHeard, 0);
}

}  // namespace
