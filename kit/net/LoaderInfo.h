#pragma once
#include <memory>

#include "kit/display/Bitmap.h"
#include "kit/events/EventDispatcher.h"

namespace kit {

class Loader;

// The load events of a Loader: "complete" and "ioError" are raised here, with this object
// as their target, and `content` gives the loaded picture.
class LoaderInfo : public EventDispatcher {
  public:
    const std::shared_ptr<Bitmap>& content() const { return content_; }
    // The loader this belongs to; null once that loader is gone.
    Loader* loader() const { return loader_; }

  private:
    friend class Loader;
    std::shared_ptr<Bitmap> content_;
    Loader* loader_ = nullptr;
};

}  // namespace kit
