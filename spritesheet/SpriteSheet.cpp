/*
 * Holds a sheet's frame list and behaviour map and cuts frame pixels on demand. getFrame calls
 * generateBitmap for a frame that has none, which fetches the pixels from the bitmap cache by
 * sheet name and index and counts the cut against totalFrames.
 */
#include "spritesheet/SpriteSheet.h"

#include <utility>

#include "kit/display/Bitmap.h"
#include "kit/geom/Rectangle.h"

namespace wavelorn {

SpriteSheet::SpriteSheet(FrameList frames, BehaviorMap behaviors)
    : frames(std::move(frames)),
      behaviors(std::move(behaviors)),
      bmpmgr(GraphicManager::getInstance()) {
    // Counts the frames as given; addFrame keeps the count in step afterwards.
    totalFrames = static_cast<int>(this->frames.size());
}

void SpriteSheet::setImage(std::shared_ptr<kit::BitmapData> image,
                           std::shared_ptr<kit::BitmapData> alphaImage) {
    sourceImage = std::move(image);
    sourceImageAlpha = std::move(alphaImage);
}

std::shared_ptr<SpriteSheetFrame> SpriteSheet::getFrame(const std::string& name, int index,
                                                        bool autoGenerate) {
    if (index < 0 || index >= static_cast<int>(frames.size())) return nullptr;
    if (!frames[index]->bitmapData && autoGenerate) generateBitmap(name, index);
    return frames[index];
}

void SpriteSheet::generateBitmap(const std::string& name, int index) {
    if (index < 0 || index >= static_cast<int>(frames.size())) return;
    SpriteSheetFrame& frame = *frames[index];
    const kit::Rectangle area(frame.x, frame.y, frame.width, frame.height);
    auto shown = std::dynamic_pointer_cast<kit::Bitmap>(
        bmpmgr->loadSpriteGraphic(sourceImage, sourceImageAlpha, area, name, index));
    // A failed load leaves the frame without pixels, so the next getFrame asks again and the cut
    // count rises again.
    frame.bitmapData = shown ? shown->bitmapData() : nullptr;
    ++numCachedFrames;
    if (numCachedFrames >= totalFrames) isNeeded = false;
}

void SpriteSheet::addFrame(std::shared_ptr<SpriteSheetFrame> frame) {
    if (!frame) return;
    frames.push_back(std::move(frame));
    ++totalFrames;
}

void SpriteSheet::addBehavior(std::shared_ptr<BehaviorData> behavior) {
    if (!behavior) return;
    const std::string key = behavior->name;
    // The name is copied before the pointer is moved from.
    behaviors.insert_or_assign(key, std::move(behavior));
}

}  // namespace wavelorn
