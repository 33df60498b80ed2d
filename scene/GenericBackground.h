#pragma once
#include <memory>

#include "foundation/ObjectConfig.h"
#include "kit/display/Bitmap.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Sprite.h"

namespace wavelorn {

// A whole-screen picture: one image shown at the layer's origin, unscaled and smoothed.
//
// The layer loads its image past the asset cache, so it holds the only copy of those pixels
// and `destroy` can free them at once. Its owner places and detaches it: `destroy` never
// removes the layer from its parent, it announces the end with "destroyed" (dispatched on the
// layer before `destroy` returns), and an owner that swaps pictures does the swap in its
// listener, so the next image is loaded only after the old one is gone.
class GenericBackground : public kit::Sprite {
  public:
    // Only `config.assetPath` is read. An id that names no image leaves a layer that shows
    // nothing (the asset lookup writes the trace line).
    explicit GenericBackground(BackgroundConfig config);

    // Frees the pixels (once; a later call frees nothing), asks for the full collections and
    // dispatches "destroyed" on the layer.
    virtual void destroy();

    // The shown image, the layer's only child; null once `destroy` freed its pixels.
    std::shared_ptr<kit::Bitmap> bmp;
    // The loaded pixels; null when the asset is missing.
    std::shared_ptr<kit::BitmapData> bd;
    BackgroundConfig config;
};

}  // namespace wavelorn
