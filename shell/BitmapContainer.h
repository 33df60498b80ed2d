#pragma once
#include <memory>
#include <string>

#include "foundation/ObjectConfig.h"
#include "kit/display/Bitmap.h"
#include "kit/display/Sprite.h"

namespace wavelorn {

// Shows one asset image that it owns: loaded without the asset cache, released by `destroy`.
class BitmapContainer : public kit::Sprite {
  public:
    // Only the record's assetPath is read.
    explicit BitmapContainer(BackgroundConfig config);

    // Disposes the image; the owner removes the container.
    virtual void destroy();

    std::shared_ptr<kit::Bitmap> bmp;
    std::shared_ptr<kit::BitmapData> bd;
    BackgroundConfig config;
};

// A record that names only an image.
inline BackgroundConfig assetRecord(const std::string& assetPath) {
    BackgroundConfig record;
    record.assetPath = assetPath;
    return record;
}

}  // namespace wavelorn
