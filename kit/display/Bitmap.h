#pragma once
#include <memory>

#include "kit/display/BitmapData.h"
#include "kit/display/DisplayObject.h"

namespace kit {

enum class PixelSnapping { Never, Always, Auto };

// Shows a BitmapData. Swapping the pixels changes what is shown and the size; the object
// itself, and any colour transform set on it, stay.
class Bitmap : public DisplayObject {
  public:
    explicit Bitmap(
        std::shared_ptr<BitmapData> data = nullptr,
        PixelSnapping /*snapping: positions are drawn as computed*/ = PixelSnapping::Auto,
        bool smoothing = false)
        : data_(std::move(data)), smoothing_(smoothing) {}

    const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> data) { assign(data_, data); }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool s) { assign(smoothing_, s); }
    const Bitmap* asBitmap() const override { return this; }

    Rectangle contentBounds() const override {
        if (!data_ || !data_->hasPixels()) return {};
        return {0, 0, double(data_->width()), double(data_->height())};
    }

  private:
    std::shared_ptr<BitmapData> data_;
    bool smoothing_;
};

}  // namespace kit
