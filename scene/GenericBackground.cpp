#include "scene/GenericBackground.h"

#include <utility>

#include "foundation/AppEventTypes.h"
#include "foundation/Assets.h"
#include "foundation/Corvane_Event.h"
#include "kit/base/Gc.h"

namespace wavelorn {

GenericBackground::GenericBackground(BackgroundConfig config) : config(std::move(config)) {
    // Uncached: a screen-sized picture is held only while its layer shows it.
    bd = Assets::getBitmapData(this->config.assetPath, false);
    bmp = std::make_shared<kit::Bitmap>(bd);
    bmp->setSmoothing(true);
    addChild(bmp);
}

void GenericBackground::destroy() {
    // The owner usually drops this layer from inside the "destroyed" dispatch.
    auto keepAlive = self();
    if (bmp && bmp->bitmapData()) {
        bmp->bitmapData()->dispose();
        bmp = nullptr;
    }
    for (int i = 0; i < 5; ++i) kit::requestFullCollection();
    Corvane_Event destroyed(AppEventType::DESTROYED);
    dispatchEvent(destroyed);
}

}  // namespace wavelorn
