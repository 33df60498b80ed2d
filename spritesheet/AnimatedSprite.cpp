#include "spritesheet/AnimatedSprite.h"

#include <climits>
#include <cmath>
#include <utility>

#include "kit/base/Gc.h"
#include "kit/events/Event.h"

namespace wavelorn {
namespace {

// Sums that run past the int range stay at its ends instead of wrapping.
int addClamped(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

// Truncation toward zero, held to the int range; NaN gives 0.
int toIntClamped(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

// After a pass of a counted play has ended: steps the pass count, and tells whether the
// whole play is over.
bool passesAreOver(int& numLoops, int& playCount, bool hasLoops) {
    if (numLoops > 0 && hasLoops) {
        --numLoops;
        playCount = 0;
        return numLoops == 0;
    }
    return !hasLoops;
}

}  // namespace

AnimatedSprite::AnimatedSprite(std::shared_ptr<SpriteSheet> sheet, bool updateCount)
    : spriteSheet(std::move(sheet)),
      updateCount(updateCount),
      appSettings(AppSettings::getInstance()),
      bitmap(std::make_shared<kit::Bitmap>()),
      bitmapContainer(std::make_shared<kit::Sprite>()),
      bmpmgr_(GraphicManager::getInstance()) {
    addChild(bitmapContainer);
    bitmapContainer->addChild(bitmap);
    if (updateCount) increaseSpriteCount();
}

void AnimatedSprite::showBehavior(const std::string& name) {
    currentBehavior = nullptr;
    if (spriteSheet) {
        auto found = spriteSheet->behaviors.find(name);
        if (found != spriteSheet->behaviors.end()) currentBehavior = found->second;
    }
    if (!currentBehavior) {
        if (bitmap) bitmap->setBitmapData(nullptr);
        currentFrameIndex = -1;
        behaviorComplete = true;
        return;
    }
    timeElapsed = 0;
    playCount = 0;
    behaviorComplete = false;
    animComplete = false;
    // A rate of 0 or below has no pass time: such a behaviour ends a pass at every update.
    const double frameCount = static_cast<double>(currentBehavior->frames.size());
    loopTime = currentBehavior->frameRate > 0
                   ? toIntClamped(frameCount / currentBehavior->frameRate * 1000)
                   : 0;
}

void AnimatedSprite::showBehaviors(std::vector<std::string> names) {
    behaviorQueue = std::move(names);
    if (behaviorQueue.size() > 1) hasLoops = true;
    numLoops = static_cast<int>(behaviorQueue.size());
    if (!behaviorQueue.empty()) {
        const std::string first = behaviorQueue.front();
        behaviorQueue.erase(behaviorQueue.begin());
        showBehavior(first);
    }
    if (updateCount) increaseAnimCount();
}

void AnimatedSprite::update(int deltaTime) {
    // Before any behaviour, or after destroy gave the pixels back, there is nothing to show.
    if (!currentBehavior || !bitmap || !spriteSheet) return;
    if (behaviorComplete) return;

    timeElapsed = addClamped(timeElapsed, deltaTime);
    const bool timeless = loopTime <= 0;
    double ratio = timeless ? 1.0 : static_cast<double>(timeElapsed) / loopTime;

    if (ratio >= 1) {
        // The time past the end of the pass is dropped.
        timeElapsed = 0;
        if (playCount < INT_MAX) ++playCount;
        const BehaviorData& b = *currentBehavior;
        if (b.loop) {
            ratio -= std::floor(ratio);
        } else if (b.bounce) {
            ratio -= std::floor(ratio);
            // A cycle is a forward and a backward pass.
            if (playCount > 1 && passesAreOver(numLoops, playCount, hasLoops)) {
                forceStop();
                ratio = 1;
            }
        } else if (passesAreOver(numLoops, playCount, hasLoops)) {
            // Not wrapped: the tick that ends a pass shows the end of that pass.
            forceStop();
            ratio = 1;
        }
    }

    const int n = static_cast<int>(currentBehavior->frames.size());
    if (timeless) {
        currentFrameIndex = 0;
    } else {
        // In floating point, and held to the int range only at the end: a step far back in time
        // gives an index far below 0, which the backward pass would mirror past the int range.
        double index = std::floor((n - 1) * ratio + 0.5);
        if (playCount > 0 && currentBehavior->bounce) index = (n - 1) - index;
        currentFrameIndex = toIntClamped(index);
    }

    drawFrame(animComplete ? 0 : currentFrameIndex);

    if (behaviorComplete && hasEventListener(kit::Event::COMPLETE)) {
        kit::Event complete(kit::Event::COMPLETE);
        dispatchEvent(complete);
    }
}

void AnimatedSprite::drawFrame(int index) {
    if (!currentBehavior || !bitmap || !spriteSheet) return;
    const BehaviorData& b = *currentBehavior;
    const int n = static_cast<int>(b.frames.size());
    const int sheetIndex = index >= 0 && index < n ? b.frames[index] : 0;
    auto frame = spriteSheet->getFrame(spriteSheet->name, sheetIndex);
    if (frame) {
        bitmap->setBitmapData(frame->bitmapData);
        bitmap->setX(frame->offsetX - b.originX);
        bitmap->setY(frame->offsetY - b.originY);
    } else {
        // A behaviour that lists a frame the sheet does not have shows nothing.
        bitmap->setBitmapData(nullptr);
    }
    bitmap->setSmoothing(true);
    if (index == 0) initialHeight = bitmap->height();
}

void AnimatedSprite::forceStop() {
    if (animComplete) return;
    if (updateCount) decreaseAnimCount();
    animComplete = true;
    behaviorComplete = true;
    if (spriteSheet) bmpmgr_->removeGraphic(GraphicManager::sheetImageKey(spriteSheet->name));
}

void AnimatedSprite::decreaseAnimCount() {
    for (int i = 0; i < 5; ++i) kit::requestFullCollection();
    if (!spriteSheet) return;
    const std::string& name = spriteSheet->name;
    auto count = appSettings->animCache.find(name);
    if (count == appSettings->animCache.end() || count->second <= 0) return;
    if (--count->second == 0) {
        // Stopped sprites show frame 0, so it stays; sprites that keep the frames keep the rest,
        // with what the renderer derived from them: made anew at every replay, the drop
        // shadows' pictures would cost the frames that show them more than the frames do.
        auto keepers = appSettings->frameKeepers.find(name);
        if (keepers == appSettings->frameKeepers.end() || keepers->second <= 0)
            bmpmgr_->removeSpriteCache(name, spriteSheet->totalFrames, true);
        bmpmgr_->removeGraphic(GraphicManager::sheetImageKey(name));
    }
}

void AnimatedSprite::keepFrames() {
    if (!updateCount || keepsFrames_ || !spriteSheet) return;
    keepsFrames_ = true;
    ++appSettings->frameKeepers[spriteSheet->name];
}

void AnimatedSprite::releaseFrames() {
    if (!keepsFrames_) return;
    keepsFrames_ = false;
    if (!spriteSheet) return;
    const std::string& name = spriteSheet->name;
    auto keepers = appSettings->frameKeepers.find(name);
    if (keepers == appSettings->frameKeepers.end() || keepers->second <= 0) return;
    if (--keepers->second > 0) return;
    auto running = appSettings->animCache.find(name);
    if (running == appSettings->animCache.end() || running->second <= 0)
        bmpmgr_->removeSpriteCache(name, spriteSheet->totalFrames, true);
}

void AnimatedSprite::increaseAnimCount() {
    if (spriteSheet) ++appSettings->animCache[spriteSheet->name];
}

void AnimatedSprite::decreaseSpriteCount() {
    if (!spriteSheet) return;
    auto count = appSettings->spriteCount.find(spriteSheet->name);
    if (count != appSettings->spriteCount.end() && count->second > 0) --count->second;
}

void AnimatedSprite::increaseSpriteCount() {
    if (spriteSheet) ++appSettings->spriteCount[spriteSheet->name];
}

void AnimatedSprite::destroy() {
    forceStop();
    releaseFrames();
    if (updateCount) decreaseSpriteCount();
    if (!spriteSheet || !bitmap) return;
    auto count = appSettings->spriteCount.find(spriteSheet->name);
    if (count == appSettings->spriteCount.end() || count->second != 0) return;
    if (const auto& shown = bitmap->bitmapData()) shown->dispose();
    bitmap->setBitmapData(nullptr);
    bitmap = nullptr;
}

void AnimatedSprite::flipHorizontal(double offset) {
    dir = !dir;
    kit::Sprite& c = *bitmapContainer;
    if (dir) {
        c.setScaleX(-1);
        c.setX(c.x() + c.width() + 2 * offset);
    } else {
        c.setScaleX(1);
        c.setX(c.x() - (c.width() + 2 * offset));
    }
}

std::any* AnimatedSprite::getFrameData(int index) {
    if (!currentBehavior) return nullptr;
    auto& data = currentBehavior->frameData;
    if (index < 0 || index >= static_cast<int>(data.size())) return nullptr;
    return &data[index];
}

}  // namespace wavelorn
