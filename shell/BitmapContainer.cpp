/*
 * Loads an asset image outside the asset cache (the false argument), shows it smoothed, and on
 * destroy disposes those pixels and requests full collections.
 */
#include "shell/BitmapContainer.h"

#include "foundation/Assets.h"
#include "kit/base/Gc.h"

namespace wavelorn {

BitmapContainer::BitmapContainer(BackgroundConfig record) : config(std::move(record)) {
    bd = Assets::getBitmapData(config.assetPath, false);
    bmp = kit::make<kit::Bitmap>(bd);
    bmp->setSmoothing(true);
    addChild(bmp);
}

void BitmapContainer::destroy() {
    if (bmp && bmp->bitmapData()) {
        bmp->bitmapData()->dispose();
        bmp = nullptr;
    }
    for (int i = 0; i < 5; ++i) kit::requestFullCollection();
}

}  // namespace wavelorn
