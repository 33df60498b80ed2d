#pragma once
#include <memory>

#include "foundation/AppSettings.h"
#include "foundation/GraphicManager.h"
#include "foundation/SoundManager.h"
#include "kit/base/ClassRegistry.h"
#include "kit/display/Sprite.h"
#include "kit/events/Event.h"
#include "kit/media/Sound.h"
#include "kit/media/SoundChannel.h"
#include "scene/Scene.h"
#include "shell/HomeScreen.h"
#include "shell/PromoScreen.h"
#include "spritesheet/AnimatedSprite.h"

namespace wavelorn {

// The application's main object. It names the app, makes the three screens once for the whole
// run, hands the scene its catalog and music, plays the maker's splash for the first three
// seconds of the process and then shows one screen at a time:
//
//   splash -> home; home -"startGame"-> scene -"exitApp"-> home;
//   home -"showMoreApps"-> cross-promotion -"exitPromoScreen"-> home.
//
// The scene gets its content while the splash plays, after the splash's first picture: filling
// it decodes every catalog image, which would otherwise hold the first picture back.
//
// Display tree: the root holds this object; this object holds the splash while it runs and the
// home screen while it is shown; the scene and the cross-promotion screen go on the root
// itself, above this object. The home music loops from the end of the splash while the home
// and cross-promotion screens are shown; the scene plays its own music, and coming back from
// it starts the home music again from its beginning.
class Wavelorn : public kit::Sprite {
  public:
    static constexpr const char* APP_NAME = "Wavelorn";
    static constexpr const char* HOME_MUSIC = "assets/music/ocean_home.mp3";
    static constexpr int HOME_MUSIC_LOOPS = 10000;
    static constexpr const char* TO_PROMOTION_SOUND = "assets/sounds/pop.wav";
    static constexpr const char* SPLASH_DESCRIPTION = "spritesheets/splash.xml";
    static constexpr const char* SPLASH_FOLDER = "spritesheets";
    static constexpr const char* SPLASH_BEHAVIOR = "splash";
    static constexpr uint32_t SPLASH_COLOR = 0x7DB61B;
    // The box the splash animation is centred by.
    static constexpr double SPLASH_BOX_WIDTH = 190;
    static constexpr double SPLASH_BOX_HEIGHT = 111;
    // The splash ends at the first frame after this time since the process started.
    static constexpr int SPLASH_END_MS = 3000;
    static constexpr const char* HOME_SCREEN_NAME = "homeScreen";

    // Makes the main object (complete, splash up) and adds it to the root container.
    static void main();
    // This class as the start-up's class table knows it: its static "main".
    static kit::ClassRegistry::ClassInfo classInfo();

    Wavelorn();

    virtual void showMoreApps(kit::Event& event);
    // Starts the home music from its beginning, ending the play before.
    virtual void playIntro();
    virtual void exitPromoListener(kit::Event& event);
    virtual void exitAppListener(kit::Event& event);
    virtual void startGame(kit::Event& event);
    virtual void removeHomeScreen();
    // Shows the home screen, built anew (also when it is shown already); with `animate` its
    // elements drop in.
    virtual void createHomeScreen(bool animate = false);
    virtual void this_onEnterFrame(kit::Event& event);
    virtual void createSplash();
    virtual void construct();
    virtual void initialize();
    // Hands the scene its backgrounds, music and catalog; once, on the splash's second frame
    // (when its first picture is on the screen) or at its end, whichever comes first.
    virtual void fillScene();

    AppSettings* appSettings = nullptr;
    GraphicManager* bmpmgr = nullptr;
    // The latest home-music play; kept after it was stopped.
    std::shared_ptr<kit::SoundChannel> introSoundChannel;
    std::shared_ptr<kit::Sound> introSound;
    // The splash animation, while the splash runs.
    std::shared_ptr<AnimatedSprite> ani;
    // The kit's clock at the last splash step.
    int previousTime = 0;
    std::shared_ptr<kit::Sprite> splashContainer;
    SoundManager* sound = nullptr;
    std::shared_ptr<HomeScreen> homeScreen;
    std::shared_ptr<PromoScreen> promoScreen;
    std::shared_ptr<Scene> scene;

  private:
    bool sceneFilled_ = false;
    int splashFrames_ = 0;
};

}  // namespace wavelorn
