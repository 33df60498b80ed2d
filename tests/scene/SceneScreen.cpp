/*
 * Test helpers for a scene fixture. build creates a counting scene with backgrounds, music and the
 * given objects, and makes the app's exit event take the scene off the root; enter sizes it to the
 * stage, adds it and starts its music, and leave removes it. The pointer helpers send presses,
 * moves and lifts through the input router, as touches or as mouse calls depending on the
 * fixture's touch flag, so each test runs the same way on either device. The query helpers read
 * the scene's containers, its touch table and the sound manager's current sound. Two free
 * functions draw striped bitmaps and put them in the graphic cache, so image ids resolve without
 * files.
 */
#include "SceneScreen.h"

#include <cairo.h>

#include <utility>

#include "foundation/AppEventTypes.h"
#include "foundation/Assets.h"
#include "foundation/Catalog.h"
#include "foundation/GraphicManager.h"
#include "foundation/SoundManager.h"
#include "kit/display/Stage.h"
#include "kit/events/PointerEvents.h"
#include "kit/media/SoundSystem.h"
#include "kit/stage/InputRouter.h"
#include "kit/stage/Lib.h"

namespace scenetest {

void SceneScreenTest::TearDown() {
    scene.reset();
    kit::SoundSystem::shutdown();
    SceneTest::TearDown();
}

void SceneScreenTest::build(const std::vector<wavelorn::ObjectConfig>& entries) {
    scene = kit::make<CountingScene>();
    scene->addBackgrounds(wavelorn::Catalog::backgrounds());
    scene->addMusic(wavelorn::Catalog::MUSIC);
    scene->addObjects(entries);
    // The exit handler counts the event and takes the scene off the root, so a test can check both
    // exitApps and whether the scene still has a stage.
    scene->addEventListener(wavelorn::AppEventType::EXIT_APP, [this](kit::Event&) {
        ++exitApps;
        kit::Lib::current()->removeChild(scene);
    });
}

void SceneScreenTest::enter() {
    kit::Stage* stage = kit::Lib::stage();
    // The scene is sized from the stage before it joins the root, on every entry.
    scene->setSize(stage->stageWidth(), stage->stageHeight());
    kit::Lib::current()->addChild(scene);
    scene->playSound();
}

void SceneScreenTest::leave() {
    kit::Lib::current()->removeChild(scene);
}

void SceneScreenTest::press(kit::Point at, int finger) {
    if (touch)
        kit::Lib::input().touchBegin(finger, at.x, at.y);
    else
        kit::Lib::input().mouseDown(at.x, at.y);
}

void SceneScreenTest::drag(kit::Point at, int finger) {
    if (touch)
        kit::Lib::input().touchMove(finger, at.x, at.y);
    else
        kit::Lib::input().mouseMove(at.x, at.y);
}

void SceneScreenTest::lift(kit::Point at, int finger) {
    if (touch)
        kit::Lib::input().touchEnd(finger, at.x, at.y);
    else
        kit::Lib::input().mouseUp(at.x, at.y);
}

void SceneScreenTest::dragTo(kit::Point from, kit::Point to, int finger) {
    press(from, finger);
    drag(to, finger);
    lift(to, finger);
}

void SceneScreenTest::tap(kit::Point at, int finger) {
    press(at, finger);
    lift(at, finger);
}

std::shared_ptr<wavelorn::StageObject> SceneScreenTest::put(kit::Point at, int tile, int finger) {
    press(tileCentre(tile), finger);
    // The press on a tile adds the new object as the container's last child, so it is read right
    // after the press and before the drag, while it is still last.
    auto object = placed().back();
    drag(at, finger);
    lift(at, finger);
    return object;
}

void SceneScreenTest::openMenu() {
    tap(centreOf(*scene->menuButt));
    step(16);
}

kit::Point SceneScreenTest::centreOf(const kit::DisplayObject& object) {
    // A box at x 10 with width 40 gives a centre x of 30.
    const kit::Rectangle box = object.boundsIn(nullptr);
    return {box.x + box.width * 0.5, box.y + box.height * 0.5};
}

std::string deviceName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Touch" : "Mouse";
}

kit::Point SceneScreenTest::tileCentre(int index) const {
    // at() throws for an index past the strip's objects, so a bad index fails the test instead of
    // reading past the end.
    const auto& tile = scene->toolbar->objects.at(index);
    return tile->localToGlobal({tile->width() * 0.5, tile->height() * 0.5});
}

std::vector<std::shared_ptr<wavelorn::StageObject>> SceneScreenTest::placed() const {
    std::vector<std::shared_ptr<wavelorn::StageObject>> objects;
    for (const auto& child : scene->sceneContainer->children()) {
        // Only StageObjects are kept, so backgrounds and other children are skipped; the order
        // follows the container's children.
        if (auto object = std::dynamic_pointer_cast<wavelorn::StageObject>(child))
            objects.push_back(object);
    }
    return objects;
}

std::shared_ptr<wavelorn::StageObject> SceneScreenTest::heldBy(int touchId) const {
    auto found = scene->touchHash.find(touchId);
    // A touch id that is not in the table gives nullptr and adds no entry.
    return found == scene->touchHash.end() ? nullptr : found->second;
}

kit::Point SceneScreenTest::overPixel(const wavelorn::StageObject& object, int x, int y) {
    // Adding 0.5 aims at the pixel's middle, so pixel (3, 4) maps from local point (3.5, 4.5).
    return object.bmp->localToGlobal({x + 0.5, y + 0.5});
}

std::string SceneScreenTest::lastEffect() {
    auto* sounds = wavelorn::SoundManager::getInstance();
    if (!sounds->sound) return {};
    // The sound knows its file; the id is the file's path under the asset folder.
    std::string path = sounds->sound->path();
    std::string root = wavelorn::Assets::assetRoot();
    // The trailing slash makes the stripped id start without one: with root "a/b" and path
    // "a/b/x.mp3", the id is "x.mp3". A path outside the root is returned whole.
    if (!root.empty() && root.back() != '/') root += '/';
    if (path.rfind(root, 0) == 0) path.erase(0, root.size());
    return path;
}

void SceneScreenTest::forgetLastEffect() {
    // After this, lastEffect returns an empty string until another effect plays.
    wavelorn::SoundManager::getInstance()->sound = nullptr;
}

bool SceneScreenTest::stageHearsInput() const {
    kit::Stage* stage = kit::Lib::stage();
    for (const char* type :
         {kit::TouchEvent::TOUCH_BEGIN, kit::TouchEvent::TOUCH_MOVE, kit::TouchEvent::TOUCH_END,
          kit::MouseEvent::MOUSE_MOVE, kit::MouseEvent::MOUSE_UP, kit::Event::RESIZE}) {
        if (stage->hasEventListener(type)) return true;
    }
    return false;
}

std::shared_ptr<kit::BitmapData> stripes(int width, int height,
                                         std::initializer_list<std::uint32_t> colours) {
    auto picture = std::make_shared<kit::BitmapData>(width, height, true, 0);
    cairo_t* cr = cairo_create(picture->surface());
    // SOURCE replaces each pixel, alpha included, instead of blending, so a colour with zero alpha
    // stays transparent but keeps its RGB channels.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Stripes can be fractional: 100 pixels with 3 colours gives about 33.3 each, so an edge can
    // fall inside a pixel.
    const double stripe = double(width) / colours.size();
    int i = 0;
    for (std::uint32_t argb : colours) {
        cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                              (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
        cairo_rectangle(cr, stripe * i++, 0, stripe, height);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    // The surface is flushed and the bitmap is marked changed after drawing, before the picture is
    // handed out.
    cairo_surface_flush(picture->surface());
    picture->markChanged();
    return picture;
}

void seedImage(const std::string& id, std::shared_ptr<kit::BitmapData> picture) {
    // Seeding an id again replaces the earlier picture.
    wavelorn::GraphicManager::getInstance()->loadGraphicCache[id] = std::move(picture);
}

}  // namespace scenetest
