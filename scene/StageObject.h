#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/AppSettings.h"
#include "foundation/GraphicManager.h"
#include "foundation/ObjectConfig.h"
#include "kit/display/Bitmap.h"
#include "kit/display/ColorTransform.h"
#include "kit/display/Sprite.h"
#include "kit/events/Event.h"
#include "kit/geom/Point.h"
#include "kit/media/Sound.h"
#include "kit/media/SoundChannel.h"
#include "kit/timing/Timer.h"
#include "spritesheet/AnimatedSprite.h"
#include "spritesheet/SpriteSheet.h"

namespace wavelorn {

// One creature or object in the child's picture, built from a catalog entry. The scene takes
// it from the strip, moves it, scales its `container` and turns it; the object itself keeps
// its pictures (image and a black shadow of the same picture), the shadow's held and placed
// poses, its perspective factor, its mirroring, its two sounds and, when animated, its idle
// animation: once put down it replays its sprite-sheet animation at random intervals of 8 to
// 15 seconds. Its counting sprite keeps the sheet's frames in the bitmap cache while the object
// lives, so a replay shows them again without decoding the sheet image anew; only when frames
// are missing (the cache was emptied) is the sheet read anew.
//
// A static object shows the bitmap cache's image of `assetPath` twice (image and shadow) and
// never owns it. An animated object plays one sheet with two animated sprites: `ani`, which
// keeps the sheet's counts, and `aniShadow`, which does not. It advances them on "enterFrame"
// only while an animation plays; at rest it costs nothing per frame.
//
// Display structure, bottom first: `container`, holding the shadow's holder at (2, 2) (at (8, 8)
// while held) and then the image's holder at (0, 0).
class StageObject : public kit::Sprite {
  public:
    explicit StageObject(ObjectConfig config);
    ~StageObject() override;

    // Ends the object: stops the idle timer, the sounds and the frame handler, destroys the
    // animated sprites, lets go of the pictures and leaves the parent. Callbacks that arrive
    // later do nothing.
    virtual void destroy();
    // The spoken name, from the start; an earlier one goes on playing.
    virtual void playVoiceOver();
    // The object's sound, from the start; an earlier play of it is stopped.
    virtual void playSound();
    // (value - min) / (max - min).
    virtual double normalize(double value, double min, double max);
    // The perspective factor: HORIZON_SCALE while the object's foot is above the horizon,
    // growing linearly to 1 at the bottom of the stage.
    virtual void setScale();
    // Settles a held object: plays its sound, takes the placed shadow pose, dispatches
    // "putDown" and starts the idle animation. Does nothing to an object that is not held.
    virtual void putDown(const kit::Point& pt);
    // Takes the held shadow pose and stops the idle timer. `pt` is in the parent's
    // coordinates; with `center` (just taken from the strip) the object is centred on it, less
    // the entry's pick-up offsets, and an animated one rests on its first frame.
    virtual void pickUp(const kit::Point& pt, bool center = false);
    // Mirrors a static object's image and shadow.
    virtual void flipHorizontal();
    // Turns the object unless the entry disables it; `flipped` is the caller's to keep.
    virtual void onDoubleTouch();
    // Replays the animation from a freshly read sheet.
    virtual void playAni();
    // An integer from min to max inclusive, each equally likely.
    virtual int randomNumber(int min = 0, int max = 1);
    virtual void stopTimer();
    // Arms the idle timer for 8000 to 15000 ms.
    virtual void doTimer();
    // The idle step: replays a finished animation, then re-arms the timer.
    virtual void poll();
    virtual void this_onEnterFrame(kit::Event& event);

    bool dir = false;
    std::shared_ptr<kit::Timer> timer;
    bool destroyed = false;
    int HORIZON;
    AppSettings* appSettings;
    double startPointX = 0;
    double pickUpOffsetX = 0;
    bool flipDisabled = false;
    bool flipped = false;
    double offsetY = 0;
    double offsetX = 0;
    // "ani1" once per wanted pass, joined by ",".
    std::string behaviors;
    int previousTime = 0;
    bool bringToFront = true;
    bool pickedUp = true;
    kit::ColorTransform shadowDown;
    kit::ColorTransform shadowUp;
    std::shared_ptr<kit::Bitmap> shadow;
    std::shared_ptr<SpriteSheet> spriteSheet;
    std::shared_ptr<AnimatedSprite> aniShadow;
    std::shared_ptr<AnimatedSprite> ani;
    std::shared_ptr<kit::Bitmap> bmp;
    GraphicManager* bmpmgr;
    std::shared_ptr<kit::Sprite> container;
    std::shared_ptr<kit::Sprite> staticShadowContainer;
    std::shared_ptr<kit::Sprite> staticSpriteContainer;
    double zScale;
    std::shared_ptr<kit::Sound> vo_sound;
    std::shared_ptr<kit::SoundChannel> vo_soundChannel;
    std::shared_ptr<kit::Sound> sound;
    std::shared_ptr<kit::SoundChannel> soundChannel;
    ObjectConfig config;

  private:
    bool isAnimated() const { return config.isAnimated(); }
    // A freshly read sheet of the entry, named after its description; an empty sheet, after
    // one trace line, when the description cannot be read.
    std::shared_ptr<SpriteSheet> readSheet();
    // A new sheet of the one playing, whose frames already hold the pixels the cache keeps for
    // them; null when one of the frames to play has none, and the sheet must be read anew.
    std::shared_ptr<SpriteSheet> keptSheet() const;
    // Hands a new sheet to both sprites.
    void useSheet(std::shared_ptr<SpriteSheet> sheet);
    std::vector<std::string> behaviorList() const;
    kit::DisplayObject* shadowHolder() const;
    void applyShadowPose(const kit::ColorTransform& tint, double offset);
    void listenToFrames();

    // Set when the description could not be read, so replays do not report it again.
    bool sheetUnreadable_ = false;
};

}  // namespace wavelorn
