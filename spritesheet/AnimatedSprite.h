#pragma once
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "foundation/AppSettings.h"
#include "foundation/GraphicManager.h"
#include "kit/display/Bitmap.h"
#include "kit/display/Sprite.h"
#include "spritesheet/SpriteSheet.h"

namespace wavelorn {

// Plays the behaviours of a sprite sheet against a clock that its owner drives: the owner
// calls `update` once per frame with the milliseconds since the previous call.
//
// A behaviour loops, bounces (forward, then backward) or plays once, for the number of
// passes that `showBehaviors` sets; a finished animation rests on the behaviour's first
// frame, sets `animComplete` and sends "complete" to its listeners.
//
// A counting sprite (`updateCount`) keeps the per-sheet counts in AppSettings that decide when
// the bitmap cache gives a sheet's pixels back: the sheet image at every stop, frames 1 and up
// when the sheet's last running animation stops, and the shown pixels when the sheet's last
// counting sprite is destroyed. A counting sprite that keeps its sheet's frames (`keepFrames`)
// holds frames 1 and up in the cache past the stops, until the sheet's last such sprite is
// destroyed: a replay then shows them without cutting them from a sheet image decoded anew.
class AnimatedSprite : public kit::Sprite {
  public:
    explicit AnimatedSprite(std::shared_ptr<SpriteSheet> sheet, bool updateCount = false);

    // Stops, gives the counts back and, when no counting sprite of the sheet is left, disposes
    // the pixels on show and drops `bitmap`. The sprite stays in its parent.
    void destroy();
    // Mirrors or unmirrors the frames about the container's own width plus twice `offset`.
    void flipHorizontal(double offset);
    // Ends the animation on the behaviour's first frame (at the next draw) and releases the
    // sheet image; a second call does nothing.
    void forceStop();
    void decreaseAnimCount();
    void increaseAnimCount();
    void decreaseSpriteCount();
    void increaseSpriteCount();
    // From now until `destroy`, the sheet's frames stay in the bitmap cache when its last
    // running animation stops (only the sheet image is given back then). Counting sprites only;
    // a second call does nothing.
    void keepFrames();
    // Shows frame `index` of the current behaviour; an index outside it shows the sheet's
    // first frame.
    void drawFrame(int index);
    // Advances the animation by `deltaTime` milliseconds and shows the frame due.
    void update(int deltaTime);
    // Plays the first name once per name in the list (for bounce: once forward and back).
    void showBehaviors(std::vector<std::string> names);
    // Starts the named behaviour from its first pass; a name that the sheet lacks shows
    // nothing and does not play.
    void showBehavior(const std::string& name);
    // The current behaviour's free data for frame `index`; null without a behaviour or outside
    // its frames.
    std::any* getFrameData(int index);

    // The behaviour being played (the same as `currentBehavior`).
    const std::shared_ptr<BehaviorData>& behavior() const { return currentBehavior; }

    // May be replaced by the owner between plays.
    std::shared_ptr<SpriteSheet> spriteSheet;
    const bool updateCount;
    AppSettings* appSettings;
    std::shared_ptr<BehaviorData> currentBehavior;
    // Milliseconds into the current pass, and per pass.
    int timeElapsed = 0;
    int loopTime = 0;
    // Passes ended since the behaviour started or since the pass count last stepped.
    int playCount = 0;
    // Passes (for bounce: forward-and-back cycles) still to play.
    int numLoops = 0;
    // Set by a `showBehaviors` of more than one name; it stays set.
    bool hasLoops = false;
    // The behaviour has ended or was not found; `update` does nothing.
    bool behaviorComplete = false;
    // Stopped by `forceStop`; owners poll it.
    bool animComplete = false;
    // The index within the behaviour computed by the last `update`; -1 after an unknown name.
    int currentFrameIndex = 0;
    // The height of frame 0 when it was last drawn.
    double initialHeight = 0;
    // Mirrored.
    bool dir = false;
    // The names last given to `showBehaviors` after the first; kept, not played.
    std::vector<std::string> behaviorQueue;
    // Shows the current frame; null once `destroy` has disposed its pixels.
    std::shared_ptr<kit::Bitmap> bitmap;
    // Holds `bitmap`; mirroring scales it.
    std::shared_ptr<kit::Sprite> bitmapContainer;

  private:
    // Ends this sprite's hold on the frames; the last hold gone, with no animation of the sheet
    // running, gives frames 1 and up back.
    void releaseFrames();

    GraphicManager* bmpmgr_;
    bool keepsFrames_ = false;
};

}  // namespace wavelorn
