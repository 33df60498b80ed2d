#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/GraphicManager.h"
#include "kit/display/BitmapData.h"
#include "spritesheet/BehaviorData.h"
#include "spritesheet/SpriteSheetFrame.h"

namespace wavelorn {

// The frames and behaviours of one sprite sheet. Frames hold only their rectangles until they
// are first asked for; their pixels are then cut out of the sheet image by the bitmap cache,
// which shares them with every other sheet of the same name.
class SpriteSheet {
  public:
    using FrameList = std::vector<std::shared_ptr<SpriteSheetFrame>>;
    using BehaviorMap = std::unordered_map<std::string, std::shared_ptr<BehaviorData>>;

    // Takes over the given frames and behaviours.
    explicit SpriteSheet(FrameList frames = {}, BehaviorMap behaviors = {});

    // The whole sheet image, and an optional image of the same layout whose green channel
    // becomes the frames' alpha.
    void setImage(std::shared_ptr<kit::BitmapData> image,
                  std::shared_ptr<kit::BitmapData> alphaImage = nullptr);

    // The frame at `index`, null outside the frame list. A frame without pixels is cut first
    // when autoGenerate is set; `name` is the key under which the bitmap cache keeps frames.
    std::shared_ptr<SpriteSheetFrame> getFrame(const std::string& name, int index,
                                               bool autoGenerate = true);

    // Gives frame `index` its pixels from the bitmap cache (cutting them there when needed)
    // and counts it as cached. An index outside the frame list does nothing.
    void generateBitmap(const std::string& name, int index);

    void addFrame(std::shared_ptr<SpriteSheetFrame> frame);
    // Stored under the behaviour's name, in place of one of that name.
    void addBehavior(std::shared_ptr<BehaviorData> behavior);

    // The sheet's key in the bitmap cache and in the per-sheet counts of AppSettings.
    std::string name;
    FrameList frames;
    int totalFrames = 0;
    BehaviorMap behaviors;
    std::shared_ptr<kit::BitmapData> sourceImage;
    std::shared_ptr<kit::BitmapData> sourceImageAlpha;
    // Frames cut through this sheet so far.
    int numCachedFrames = 0;
    // True until every frame has been cut once.
    bool isNeeded = true;
    GraphicManager* bmpmgr;
};

}  // namespace wavelorn
