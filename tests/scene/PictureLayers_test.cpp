// The whole-screen picture layers: their own pixels, the teardown and the "destroyed"
// handshake through which the scene swaps its background.

#include <memory>
#include <string>
#include <vector>

#include "SceneFixtures.h"
#include "foundation/AppEventTypes.h"
#include "foundation/Assets.h"
#include "foundation/Catalog.h"
#include "foundation/Corvane_Event.h"
#include "kit/base/Gc.h"
#include "kit/display/Sprite.h"
#include "kit/stage/Lib.h"
#include "scene/Background.h"
#include "scene/Foreground.h"
#include "scene/GenericBackground.h"

namespace {

using scenetest::SceneTest;
using wavelorn::Background;
using wavelorn::BackgroundConfig;
using wavelorn::Catalog;
using wavelorn::Foreground;
using wavelorn::GenericBackground;

// Each test gets a new fixture object, so `heard` starts at 0 in every test.
class PictureLayersTest : public SceneTest {
  protected:
    // Counts the "destroyed" events heard on a layer, checking what each one carries.
    void listen(GenericBackground& layer) {
        // The fatal ASSERT returns only from this lambda, so an event of the wrong type is
        // reported and is not counted in `heard`.
        layer.addEventListener(wavelorn::AppEventType::DESTROYED, [this](kit::Event& e) {
            auto* event = dynamic_cast<wavelorn::Corvane_Event*>(&e);
            ASSERT_NE(event, nullptr);
            EXPECT_TRUE(event->params.empty());
            EXPECT_FALSE(event->bubbles());
            ++heard;
        });
    }
    int heard = 0;
};

TEST_F(PictureLayersTest, ShowsItsOwnCopyOfTheImageAtTheOriginUnscaled) {
    // Taken by value and const, so the later check on `config` compares against the entry as it
    // was read from the catalog.
    const BackgroundConfig entry = Catalog::backgrounds()[0];
    auto layer = kit::make<Background>(entry);
    auto holder = kit::make<kit::Sprite>();
    // The layer is drawn through a holder because render draws the children of a container, not
    // the container itself.
    holder->addChild(layer);

    ASSERT_TRUE(layer->bd && layer->bd->hasPixels());
    EXPECT_EQ(layer->numChildren(), 1);
    EXPECT_EQ(layer->getChildAt(0), layer->bmp);
    EXPECT_EQ(layer->bmp->bitmapData(), layer->bd);
    EXPECT_TRUE(layer->bmp->smoothing());
    EXPECT_EQ(layer->width(), 1024);
    EXPECT_EQ(layer->height(), 768);
    EXPECT_EQ(layer->config, entry);
    EXPECT_FALSE(wavelorn::Assets::cachedBitmapData.contains(entry.assetPath))
        << "the asset cache keeps no copy of a screen-sized picture";

    // Placed at the origin with no scale, the layer's pixel (x, y) lands on screen pixel (x, y):
    // (0, 0), a middle point and (1023, 767), the last pixel of 1024 x 768, must match its own
    // bitmap data.
    auto picture = scenetest::render(*holder);
    for (auto [x, y] : {std::pair{0, 0}, {511, 300}, {1023, 767}}) {
        EXPECT_EQ(picture->getPixel32(x, y), layer->bd->getPixel32(x, y)) << x << "," << y;
    }
}

TEST_F(PictureLayersTest, TwoLayersOfOneImageHoldSeparateCopies) {
    const BackgroundConfig entry = Catalog::backgrounds()[2];
    auto first = kit::make<Foreground>(entry);
    auto second = kit::make<Foreground>(entry);
    // Two layers built from one entry get two pixel buffers, so freeing one cannot blank the
    // other.
    ASSERT_NE(first->bd, second->bd);
    const uint32_t sample = second->bd->getPixel32(100, 100);

    first->destroy();
    EXPECT_FALSE(first->bd->hasPixels());
    ASSERT_TRUE(second->bd->hasPixels());
    EXPECT_EQ(second->bd->getPixel32(100, 100), sample);
}

TEST_F(PictureLayersTest, DestroyFreesThePixelsAndAnnouncesItButStaysInItsParent) {
    auto holder = kit::make<kit::Sprite>();
    auto layer = holder->addChild(kit::make<GenericBackground>(Catalog::backgrounds()[1]));
    auto shown = layer->bmp;
    listen(*layer);
    // A snapshot of the full-collection count; each destroy is expected to add exactly 5, giving 5
    // after the first call and 10 after the second.
    const uint64_t collections = kit::fullCollectionCount();

    layer->destroy();

    EXPECT_EQ(heard, 1);
    EXPECT_EQ(kit::fullCollectionCount() - collections, 5u);
    EXPECT_FALSE(layer->bd->hasPixels());
    // Destroy clears the `bmp` field but leaves the emptied bitmap in the display list, and leaves
    // the layer in its parent; removing it is up to the listener or owner.
    EXPECT_EQ(layer->bmp, nullptr);
    EXPECT_EQ(layer->getChildAt(0), shown) << "the emptied bitmap stays the only child";
    EXPECT_EQ(layer->parent(), holder.get()) << "the owner detaches it";

    // Once more: nothing left to free, but the collections and the event come again.
    layer->destroy();
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(kit::fullCollectionCount() - collections, 10u);
}

TEST_F(PictureLayersTest, OwnerSwapsTheBackgroundInsideTheDestroyedDispatch) {
    const auto entries = Catalog::backgrounds();
    auto backgroundContainer = kit::make<kit::Sprite>();
    kit::Lib::current()->addChild(backgroundContainer);
    auto old = backgroundContainer->addChild(kit::make<Background>(entries[0]));
    auto oldPixels = old->bd;

    bool oldFreedFirst = false;
    // Runs inside destroy: it records whether the pixels were already freed when the event came,
    // then swaps the container's only child for a layer of the next entry.
    old->addEventListener(wavelorn::AppEventType::DESTROYED, [&](kit::Event&) {
        oldFreedFirst = !oldPixels->hasPixels();
        backgroundContainer->removeChildAt(0);
        backgroundContainer->addChild(kit::make<Background>(entries[1]));
    });
    // Dropping `old` leaves the container as the only owner. lock() keeps a temporary owner alive
    // for the whole destroy call, so the layer survives its own removal inside the listener and
    // expires when that statement ends.
    std::weak_ptr<Background> watch = old;
    old.reset();
    watch.lock()->destroy();

    EXPECT_TRUE(oldFreedFirst) << "the next picture is loaded only after the old one is freed";
    EXPECT_TRUE(watch.expired()) << "the old layer is gone once its owner dropped it";
    ASSERT_EQ(backgroundContainer->numChildren(), 1);
    auto now = std::dynamic_pointer_cast<Background>(backgroundContainer->getChildAt(0));
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->config, entries[1]);
    EXPECT_TRUE(now->bd->hasPixels());
}

TEST_F(PictureLayersTest, MissingImageGivesAnEmptyLayerThatStillAnnouncesItsEnd) {
    // The asset path does not exist, so loading fails: `bd` stays null, `bmp` is still made and
    // the failure writes one trace line.
    BackgroundConfig entry{"Nowhere", "assets/images/not_there.jpg", {}};
    auto layer = kit::make<Background>(entry);
    EXPECT_EQ(layer->bd, nullptr);
    ASSERT_NE(layer->bmp, nullptr);
    EXPECT_EQ(layer->width(), 0);
    EXPECT_EQ(traces.size(), 1u);

    listen(*layer);
    layer->destroy();
    EXPECT_EQ(heard, 1);
    // With `bd` null, destroy has nothing to free and keeps the bitmap, yet it still sends the
    // event once.
    EXPECT_NE(layer->bmp, nullptr) << "nothing was freed, so the bitmap stays";
}

TEST_F(PictureLayersTest, TheSceneTellsItsLayersApartByType) {
    const BackgroundConfig entry = Catalog::backgrounds()[3];
    // Both are held as the common base type, so the casts test the runtime type and not the
    // declared one.
    std::shared_ptr<GenericBackground> background = kit::make<Background>(entry);
    std::shared_ptr<GenericBackground> foreground = kit::make<Foreground>(entry);
    EXPECT_NE(std::dynamic_pointer_cast<Background>(background), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<Foreground>(background), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Foreground>(foreground), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<Background>(foreground), nullptr);
}

}  // namespace
