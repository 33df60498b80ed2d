#pragma once
#include <cstdint>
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
        Scene::onMove(event);
    }
    void onUp(kit::Event& event) override {
        ++ups;
        Scene::onUp(event);
    }
    int downs = 0;
    int moves = 0;
    int ups = 0;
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

    // The stage point at the middle of tile `index` of the strip.
    kit::Point tileCentre(int index) const;
    // The placed objects, bottom first.
    std::vector<std::shared_ptr<wavelorn::StageObject>> placed() const;
    std::shared_ptr<wavelorn::StageObject> heldBy(int touchId) const;
    // The stage point over pixel (x, y) of the object's shown picture.
    static kit::Point overPixel(const wavelorn::StageObject& object, int x, int y);
    // The asset id of the latest sound effect the sound manager played.
    static std::string lastEffect();
    // Whether the scene has any pointer listener on the stage.
    bool stageHearsTouches() const;

    std::shared_ptr<CountingScene> scene;
    int exitApps = 0;
};

// A picture of vertical stripes of equal width, one ARGB colour each, left to right.
std::shared_ptr<kit::BitmapData> stripes(int width, int height,
                                         std::initializer_list<std::uint32_t> colours);

// Makes the bitmap cache hand out `picture` for the image id, as if the file held it.
void seedImage(const std::string& id, std::shared_ptr<kit::BitmapData> picture);

}  // namespace scenetest
