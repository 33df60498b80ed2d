// The whole app driven by presses on the headless stage, once with the mouse and once with
// touch events: splash, home, scene, home, cross-promotion, home and the scene again. Every
// switch happens inside the handler of the screen that is leaving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppFixture.h"
#include "foundation/GraphicManager.h"
#include "kit/net/Transfers.h"
#include "kit/stage/Lib.h"

namespace {

using shelltest::AppFixture;

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class AppFlow : public AppFixture, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        touch = GetParam();
        AppFixture::SetUp();
    }

    // The stage listeners of the scene while it is shown: its pointer tracking (fingers, or
    // the mouse's moves and releases) and the stage's resize.
    std::vector<std::string> sceneStageListeners() const {
        if (touch) return {"touchBegin", "resize"};
        return {"mouseMove", "mouseUp", "resize"};
    }

    // The home screen is up, built without entrance, the home music playing.
    void expectHome(const char* how) {
        SCOPED_TRACE(how);
        EXPECT_EQ(app->homeScreen->parent(), app.get());
        EXPECT_EQ(kit::Lib::current()->numChildren(), 1);
        EXPECT_EQ(app->scene->stage(), nullptr);
        EXPECT_EQ(app->promoScreen->stage(), nullptr);
        ASSERT_NE(app->introSoundChannel, nullptr);
        EXPECT_TRUE(app->introSoundChannel->isPlaying());
        EXPECT_TRUE(endsWith(app->introSound->path(), "assets/music/ocean_home.mp3"));
        // Nothing of the scene or the cross-promotion screen hears the stage any more.
        EXPECT_TRUE(stageListenerTypes().empty());
        EXPECT_FALSE(app->scene->hasEventListener(kit::MouseEvent::MOUSE_MOVE));
        EXPECT_FALSE(app->scene->sceneContainer->hasEventListener(kit::MouseEvent::MOUSE_DOWN));
        EXPECT_EQ(kit::net::transfersPending(), 0u);
    }
};

TEST_P(AppFlow, SplashHomeSceneHomePromotionHomeAndTheSceneAgain) {
    start();
    auto* cache = wavelorn::GraphicManager::getInstance();

    // --- splash
    step(60);
    EXPECT_EQ(app->getChildAt(0), app->splashContainer);
    EXPECT_FALSE(cache->loadGraphicCache.empty());
    EXPECT_EQ(app->introSoundChannel, nullptr) << "the splash is silent";
    passSplash();
    EXPECT_TRUE(cache->loadGraphicCache.empty()) << "the end of the splash empties the cache";
    auto firstHomeMusic = app->introSoundChannel;
    runFor(3600);  // the entrance animation
    expectHome("after the splash");

    // --- home -> scene: the play button
    forgetLastEffect();
    auto playButton = app->homeScreen->mainMenu;
    tap(centreOf(*playButton));
    ASSERT_EQ(app->scene->stage(), kit::Lib::stage());
    EXPECT_EQ(kit::Lib::current()->getChildAt(1), app->scene);
    EXPECT_EQ(app->homeScreen->stage(), nullptr);
    EXPECT_EQ(lastEffect(), "assets/sounds/pop.wav") << "the button's sound after the switch";
    EXPECT_FALSE(firstHomeMusic->isPlaying());
    ASSERT_NE(app->scene->inGameSoundChannel, nullptr);
    auto sceneMusic = app->scene->inGameSoundChannel;
    EXPECT_TRUE(sceneMusic->isPlaying());
    EXPECT_TRUE(endsWith(app->scene->inGameSound->path(), "assets/music/ocean.mp3"));
    EXPECT_EQ(stageListenerTypes(), sceneStageListeners());
    step(20);

    // The scene hears the pointer: a creature taken from the strip stays in the picture.
    const auto& tile = app->scene->toolbar->objects.at(0);
    const kit::Point tileCentre = tile->localToGlobal({tile->width() * 0.5, tile->height() * 0.5});
    press(tileCentre);
    move({500, 500});
    lift({500, 500});
    EXPECT_EQ(app->scene->sceneContainer->numChildren(), 2) << "the hit area and the creature";
    step(5);

    // --- scene -> home: the menu's home button
    tap(centreOf(*app->scene->menuButt));
    runFor(600);
    tap(centreOf(*app->scene->backButt));
    expectHome("back from the scene");
    EXPECT_FALSE(sceneMusic->isPlaying());
    EXPECT_NE(app->introSoundChannel, firstHomeMusic) << "the home music starts again";
    EXPECT_FALSE(app->homeScreen->animate);
    EXPECT_DOUBLE_EQ(app->homeScreen->mainLogo->y(), 20);
    EXPECT_EQ(app->scene->sceneContainer->numChildren(), 1) << "the picture is discarded";
    EXPECT_TRUE(app->scene->touchHash.empty());
    // A drag on the home screen where the creature was does not reach the scene.
    press({500, 500}, 2);
    move({520, 520}, 2);
    lift({520, 520}, 2);
    EXPECT_TRUE(app->scene->touchHash.empty());
    EXPECT_EQ(app->scene->sceneContainer->numChildren(), 1);
    step(5);

    // --- home -> cross-promotion: the sticker
    auto homeMusic = app->introSoundChannel;
    forgetLastEffect();
    tap(centreOf(*app->homeScreen->crossPromoButt));
    ASSERT_EQ(app->promoScreen->stage(), kit::Lib::stage());
    EXPECT_EQ(kit::Lib::current()->getChildAt(1), app->promoScreen);
    EXPECT_EQ(app->homeScreen->stage(), nullptr);
    EXPECT_EQ(lastEffect(), "assets/sounds/pop.wav");
    EXPECT_EQ(app->introSoundChannel, homeMusic);
    EXPECT_TRUE(homeMusic->isPlaying()) << "the home music plays on";
    EXPECT_EQ(kit::net::transfersPending(), 0u) << "no data server, no request";
    step(5);
    EXPECT_NE(app->promoScreen->noInternet->parent(), nullptr);

    // --- cross-promotion -> home: the back button
    tap(centreOf(*app->promoScreen->backButt));
    expectHome("back from the cross-promotion screen");
    EXPECT_EQ(app->introSoundChannel, homeMusic) << "not restarted";
    EXPECT_DOUBLE_EQ(app->homeScreen->crossPromoButt->y(), 0);
    step(5);

    // --- and the scene once more: each press is heard once
    tap(centreOf(*app->homeScreen->mainMenu));
    ASSERT_EQ(app->scene->stage(), kit::Lib::stage());
    EXPECT_FALSE(homeMusic->isPlaying());
    EXPECT_TRUE(app->scene->inGameSoundChannel->isPlaying());
    EXPECT_EQ(stageListenerTypes(), sceneStageListeners());
    step(20);
    press(tileCentre);
    move({tileCentre.x, 500});
    lift({tileCentre.x, 500});
    EXPECT_EQ(app->scene->sceneContainer->numChildren(), 2);
}

INSTANTIATE_TEST_SUITE_P(Pointer, AppFlow, ::testing::Bool(), shelltest::pointerName);

}  // namespace
