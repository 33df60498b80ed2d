#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "SceneFixtures.h"
#include "foundation/ObjectConfig.h"
#include "kit/display/BitmapData.h"
#include "kit/geom/Point.h"
#include "scene/Scene.h"
#include "scene/StageObject.h"

namespace scenetest {

// A scene that counts the pointer events its handlers receive.
class CountingScene : public wavelorn::Scene {
  public:
    void onDown(kit::Event& event) override {
        ++downs;
        Scene::onDown(event);
    }
    void onMove(kit::Event& event) override {
        ++moves;
        if (beforeMove) beforeMove(event);
        Scene::onMove(event);
        if (afterMove) afterMove(event);
    }
    void onUp(kit::Event& event) override {
        ++ups;
        Scene::onUp(event);
    }
    int downs = 0;
    int moves = 0;
    int ups = 0;
    void saveScene() override {
        const auto panel = savingPanel();
        panelAlphaAtSave = panel ? panel->alpha() : -1;
        ++saves;
        Scene::saveScene();
    }
    int saves = 0;
    double panelAlphaAtSave = -1;
    // Run inside the scene's own move handler, before and after its work.
    std::function<void(kit::Event&)> beforeMove;
    std::function<void(kit::Event&)> afterMove;
};

// A scene built and shown as the main class does it: backgrounds, music and catalog once, then
// the stage size, the root and the music at every entry; "exitApp" takes it off the root.
// Pointer input goes through the kit's router: fingers in touch mode, the mouse otherwise.
class SceneScreenTest : public SceneTest {
  protected:
    void TearDown() override;

    void build(const std::vector<wavelorn::ObjectConfig>& entries);
    void enter();
    void leave();

    // `finger` is the device's id of the finger; the mouse ignores it.
    void press(kit::Point at, int finger = 1);
    void drag(kit::Point at, int finger = 1);
    void lift(kit::Point at, int finger = 1);
    // Press, then lift at `to` (moving there first).
    void dragTo(kit::Point from, kit::Point to, int finger = 1);
    void tap(kit::Point at, int finger = 9);
    // An object of tile `tile` taken with `finger` and put down with the finger at `at`.
    std::shared_ptr<wavelorn::StageObject> put(kit::Point at, int tile = 0, int finger = 1);
    // Opens the menu with its button and waits until it is fully open.
    void openMenu();

    // The stage point at the middle of the object's bounds.
    static kit::Point centreOf(const kit::DisplayObject& object);
    // The stage point at the middle of tile `index` of the strip.
    kit::Point tileCentre(int index) const;
    // The placed objects, bottom first.
    std::vector<std::shared_ptr<wavelorn::StageObject>> placed() const;
    std::shared_ptr<wavelorn::StageObject> heldBy(int touchId) const;
    // The stage point over pixel (x, y) of the object's shown picture.
    static kit::Point overPixel(const wavelorn::StageObject& object, int x, int y);
    // The asset id of the latest sound effect the sound manager played.
    static std::string lastEffect();
    static void forgetLastEffect();
    // Whether anything listens on the stage for pointer input or its resizing.
    bool stageHearsInput() const;

    std::shared_ptr<CountingScene> scene;
    int exitApps = 0;
};

// The same tests with the mouse and with touch events.
class ScenePointerTest : public SceneScreenTest, public ::testing::WithParamInterface<bool> {
  protected:
    ScenePointerTest() { touch = GetParam(); }
};
std::string deviceName(const ::testing::TestParamInfo<bool>& info);

// A picture of vertical stripes of equal width, one ARGB colour each, left to right.
std::shared_ptr<kit::BitmapData> stripes(int width, int height,
                                         std::initializer_list<std::uint32_t> colours);

// Makes the bitmap cache hand out `picture` for the image id, as if the file held it.
void seedImage(const std::string& id, std::shared_ptr<kit::BitmapData> picture);

}  // namespace scenetest
