#pragma once
// A scene's picture as the scene editor builds it: a background, the object layer with every
// catalog object placed, and the catalog strip on top. Shared by the scene benchmarks.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/AppSettings.h"
#include "foundation/Assets.h"
#include "foundation/Catalog.h"
#include "foundation/GraphicManager.h"
#include "kit/base/Random.h"
#include "kit/display/Sprite.h"
#include "kit/stage/Lib.h"
#include "scene/Background.h"
#include "scene/StageObject.h"
#include "scene/ToolBar.h"

namespace benchscene {

inline bool assetsPresent() {
    wavelorn::Assets::setAssetRoot(WAVELORN_RUNTIME_DIR);
    return std::filesystem::exists(std::filesystem::path(WAVELORN_RUNTIME_DIR) /
                                   "spritesheets/object_humpBackWhale.xml");
}

// The scene's scaling of an object's pictures about a stage point.
inline void scaleAroundPoint(wavelorn::StageObject& o, const kit::Point& stagePoint, double scale) {
    const kit::Point local = o.globalToLocal(stagePoint);
    kit::Sprite& c = *o.container;
    const double s = scale * o.zScale;
    const double k = s / c.scaleX();
    c.setX(local.x - (local.x - c.x()) * k);
    c.setY(local.y - (local.y - c.y()) * k);
    c.setScaleY(s);
    c.setScaleX(s);
}

struct ScenePicture {
    std::shared_ptr<wavelorn::Background> background;
    std::shared_ptr<kit::Sprite> objectLayer;
    std::shared_ptr<wavelorn::ToolBar> toolbar;
    std::vector<std::shared_ptr<wavelorn::StageObject>> objects;
    wavelorn::AppSettings* settings = wavelorn::AppSettings::getInstance();

    // On the headless stage: the background, an empty object layer and the filled strip.
    ScenePicture() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        wavelorn::Assets::setAssetRoot(WAVELORN_RUNTIME_DIR);
        // Idle replays come every 15 s, so a picture at rest stays at rest.
        kit::Math::setRandomSource([] { return 0.9999; });
        auto root = kit::Lib::current();
        background = root->addChild(
            kit::make<wavelorn::Background>(wavelorn::Catalog::backgrounds().front()));
        objectLayer = root->addChild(kit::make<kit::Sprite>());
        toolbar = root->addChild(kit::make<wavelorn::ToolBar>());
        toolbar->reset();
        toolbar->addObjects(wavelorn::Catalog::objects());
        toolbar->setWidth(1024);
        toolbar->setY(10);
    }

    // Every catalog object taken from the strip and put down over the picture, below the strip,
    // nine to a row.
    void placeAll() {
        const auto entries = wavelorn::Catalog::objects();
        for (size_t i = 0; i < entries.size(); ++i) {
            const kit::Point at{60 + double(i % 9) * 113, 150 + double(i / 9) * 85};
            auto o = kit::make<wavelorn::StageObject>(entries[i]);
            objectLayer->addChildAt(o, 0);
            o->pickUp(o->parent()->globalToLocal(at), true);
            o->setScale();
            scaleAroundPoint(*o, at, settings->PICK_UP_SCALE);
            o->putDown(at);
            o->setScale();
            scaleAroundPoint(*o, at, settings->START_SCALE);
            objects.push_back(o);
        }
    }

    bool anyPlaying() const {
        for (const auto& o : objects) {
            if (o->hasEventListener(kit::Event::ENTER_FRAME)) return true;
        }
        return false;
    }

    // Replays every finished animation at once, as their idle timers would.
    void playAll() {
        for (const auto& o : objects) o->poll();
    }

    std::shared_ptr<wavelorn::StageObject> find(const std::string& name) const {
        for (const auto& o : objects) {
            if (o->config.name == name) return o;
        }
        return nullptr;
    }

    // Every object destroyed; with `clear`, the bitmap cache emptied as clearing the picture does.
    void destroyAll(bool clear) {
        for (const auto& o : objects) o->destroy();
        objects.clear();
        if (clear) wavelorn::GraphicManager::getInstance()->empty();
    }
};

}  // namespace benchscene
