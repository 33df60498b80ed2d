#pragma once
#include <memory>
#include <string>

#include "kit/display/DisplayObjectContainer.h"

namespace kit {

namespace StageAlign {
inline constexpr const char* TOP_LEFT = "TL";
}
namespace StageScaleMode {
inline constexpr const char* NO_SCALE = "noScale";
}

// The root of the display list. Its size is the logical stage size; the pointer position is
// the mouse, or the primary touch on touch devices.
class Stage : public DisplayObjectContainer {
  public:
    Stage(int width, int height) : stageWidth_(width), stageHeight_(height) {}

    int stageWidth() const { return stageWidth_; }
    int stageHeight() const { return stageHeight_; }
    // Changes the size and raises "resize" after the new size is in place.
    void resize(int width, int height);

    const std::string& align() const { return align_; }
    void setAlign(std::string a) { align_ = std::move(a); }
    const std::string& scaleMode() const { return scaleMode_; }
    void setScaleMode(std::string m) { scaleMode_ = std::move(m); }
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps) { frameRate_ = fps; }
    uint32_t color() const { return color_; }
    void setColor(uint32_t c) { color_ = c & 0xFFFFFF; }

    double pointerX() const { return pointerX_; }
    double pointerY() const { return pointerY_; }
    void setPointer(double x, double y) {
        pointerX_ = x;
        pointerY_ = y;
    }

    // The stage that the kit runs; used for the pointer of objects off the stage.
    static Stage* current();
    static void setCurrent(Stage* stage);

  private:
    int stageWidth_;
    int stageHeight_;
    std::string align_ = StageAlign::TOP_LEFT;
    std::string scaleMode_ = StageScaleMode::NO_SCALE;
    double frameRate_ = 30;
    uint32_t color_ = 0xFFFFFF;
    double pointerX_ = 0;
    double pointerY_ = 0;
};

}  // namespace kit
