// Saving the picture: the camera click, the "saving" panel fading in over the menu, the
// picture composed and written to a new file, the panel fading out. The menu stays open.
#include <exception>
#include <stdexcept>

#include "foundation/Assets.h"
#include "kit/base/Date.h"
#include "kit/base/Trace.h"
#include "kit/display/Bitmap.h"
#include "kit/render/BitmapDraw.h"
#include "kit/stage/Lib.h"
#include "kit/timing/Actuate.h"
#include "kit/timing/Ease.h"
#include "scene/PictureFile.h"
#include "scene/Scene.h"

namespace wavelorn {

namespace {
constexpr const char* kCameraClick = "assets/sounds/cameraclick.wav";
constexpr double kFadeSeconds = 0.3;
constexpr const char* kSavingImage = "assets/images/ui_savingScene.png";
constexpr uint32_t kPanelBlue = 0x0694B6;
constexpr uint32_t kUncovered = 0xFFFFFFFF;
// Rows composed at a time while a save encodes the picture.
constexpr int kBandHeight = 48;
}  // namespace

void Scene::buildSavingPanel(kit::Sprite& menu) {
    auto panel = kit::make<kit::Sprite>();
    panel->setName("saving");
    // Exactly over the menu's blue area.
    auto cover = kit::make<kit::Shape>();
    kit::Graphics& g = cover->graphics();
    g.clear();
    g.beginFill(kPanelBlue, 1);
    g.drawRoundRect(10, 10, 300, 110, 20, 20);
    g.endFill();
    panel->addChild(cover);
    auto message = kit::make<kit::Bitmap>(Assets::getBitmapData(kSavingImage));
    message->setSmoothing(true);
    message->setX((cover->width() - message->width()) * 0.5 + 10);
    message->setY((cover->height() - message->height()) * 0.5 + 10);
    panel->addChild(message);
    panel->setMouseChildren(false);
    panel->setMouseEnabled(false);
    panel->setVisible(false);
    panel->setAlpha(0);
    menu.addChild(panel);
}

std::shared_ptr<kit::Sprite> Scene::savingPanel() const {
    if (!inAppMenuContainer) return nullptr;
    const auto menu =
        std::dynamic_pointer_cast<kit::Sprite>(inAppMenuContainer->getChildByName("inAppMenu"));
    if (!menu) return nullptr;
    return std::dynamic_pointer_cast<kit::Sprite>(menu->getChildByName("saving"));
}

void Scene::showSavingDialogue(kit::Event&) {
    sound->playSound(kCameraClick);
    const auto panel = savingPanel();
    if (!panel) return;
    // The panel takes presses on its area, so the buttons beneath cannot start a second save.
    panel->setMouseChildren(false);
    panel->setMouseEnabled(true);
    panel->setVisible(true);
    kit::Actuate::tween(panel, kFadeSeconds, {.alpha = 1})
        ->ease(kit::Expo::easeOut)
        ->onComplete([life = lifeToken(), this] {
            if (!life.expired()) saveScene();
        });
}

PictureSize Scene::pictureSizeNow() const {
    kit::Stage* s = stage() ? stage() : kit::Lib::stage();
    return s ? pictureSize(s->stageWidth(), s->stageHeight())
             : pictureSize(static_cast<int>(bandLeft_), static_cast<int>(bandHeight_));
}

std::unique_ptr<kit::render::BandedDraw> Scene::pictureDrawing(kit::BitmapData& picture) const {
    // Each layer in its own coordinates, which start at the visible band's left edge; the
    // object layer lies at the scene's origin, so it is moved left by one band.
    kit::Matrix objects;
    objects.translate(-bandLeft_, 0);
    return std::make_unique<kit::render::BandedDraw>(
        picture, kUncovered,
        std::vector<kit::render::BandedDraw::Layer>{{backgroundContainer.get(), kit::Matrix()},
                                                    {sceneContainer.get(), objects},
                                                    {f_backgroundContainer.get(), kit::Matrix()}});
}

std::shared_ptr<kit::BitmapData> Scene::composePicture() const {
    const PictureSize size = pictureSizeNow();
    auto picture = std::make_shared<kit::BitmapData>(size.width, size.height, true, kUncovered);
    pictureDrawing(*picture)->paintRows(0, size.height);
    return picture;
}

std::shared_ptr<kit::BitmapData> Scene::picturePixelsFor(PictureSize size) {
    if (!savePixels_ || savePixels_.use_count() > 1 || savePixels_->width() != size.width ||
        savePixels_->height() != size.height) {
        savePixels_.reset();  // its memory is free for the new one
        savePixels_ = std::make_shared<kit::BitmapData>(size.width, size.height, true, kUncovered);
    }
    return savePixels_;
}

namespace {
// Composes the picture band by band as the encoder asks for the rows: each band by the thread
// that encodes it, so that composing takes no longer than composing one band.
class ComposedRows : public kit::io::JpegRowSource {
  public:
    explicit ComposedRows(const kit::render::BandedDraw& drawing) : drawing_(drawing) {}
    void makeRows(int top, int height) override {
        if (!drawing_.paintRows(top, height)) throw std::runtime_error("no memory to compose it");
    }
    bool makesRowsOnAnyThread() const override { return drawing_.paintsOnAnyThread(); }
    // More bands than threads: the file of the first bands is written while the last ones are
    // encoded.
    int bandHeight() const override { return kBandHeight; }

  private:
    const kit::render::BandedDraw& drawing_;
};
}  // namespace

void Scene::saveScene() {
    const std::string name = pictureFileName(appSettings->appName, kit::Date::now().getTime());
    if (!appSettings->isIos) {
        try {
            const auto picture = picturePixelsFor(pictureSizeNow());
            const auto drawing = pictureDrawing(*picture);
            ComposedRows rows(*drawing);
            lastSave = writePictureFile(name, *picture, &rows);
        } catch (const std::exception& e) {
            // No memory for the picture or the drawing: no file, and the panel still goes.
            lastSave = kit::io::Result<std::string>::failure(e.what());
        }
        if (!lastSave->ok()) kit::trace("the picture was not saved: " + lastSave->error());
    } else {
        // Kept as the other platform's path does it: a copy of the picture, nothing more.
        const auto picture = composePicture();
        kit::BitmapData copy(picture->width(), picture->height());
        copy.copyPixels(*picture, kit::Rectangle(0, 0, picture->width(), picture->height()),
                        kit::Point(0, 0));
    }
    hideSavingDialogue();
}

void Scene::hideSavingDialogue() {
    const auto panel = savingPanel();
    if (!panel) return;
    panel->setMouseChildren(false);
    panel->setMouseEnabled(false);
    kit::Actuate::tween(panel, kFadeSeconds, {.alpha = 0})
        ->ease(kit::Expo::easeOut)
        ->onComplete([life = lifeToken(), this] {
            if (!life.expired()) setSavingInvisible();
        });
}

void Scene::setSavingInvisible() {
    if (const auto panel = savingPanel()) panel->setVisible(false);
}

}  // namespace wavelorn
