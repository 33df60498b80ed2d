#pragma once
#include <memory>
#include <string>

#include "kit/display/BitmapData.h"

namespace wavelorn {

// An image asset decoded on a worker thread ahead of the frame that needs it, so that frame
// does not spend milliseconds decoding. What it gives is what Assets::getBitmapData would.
//
// Dropping it before `take` lets a running decode finish on its own and frees the pixels.
class PreparedImage {
  public:
    // Starts decoding the "image" asset `id`. An id that names no image prepares nothing.
    explicit PreparedImage(const std::string& id);
    ~PreparedImage();
    PreparedImage(const PreparedImage&) = delete;
    PreparedImage& operator=(const PreparedImage&) = delete;

    const std::string& id() const { return id_; }
    // The decoded image, waiting for the decode if it is still running; null when the file
    // cannot be read or decoded (loading it as usual then reports why). A second call gives
    // null.
    std::shared_ptr<kit::BitmapData> take();

  private:
    struct Work;
    std::string id_;
    std::shared_ptr<Work> work_;
};

}  // namespace wavelorn
