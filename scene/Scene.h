#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/AppSettings.h"
#include "foundation/GraphicManager.h"
#include "foundation/ObjectConfig.h"
#include "foundation/SoundManager.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/events/Event.h"
#include "kit/events/EventDispatcher.h"
#include "kit/geom/Point.h"
#include "kit/io/Result.h"
#include "kit/media/Sound.h"
#include "kit/media/SoundChannel.h"
#include "scene/PictureFile.h"
#include "scene/PressPoint.h"
#include "scene/StageObject.h"
#include "scene/ToolBar.h"
#include "spritesheet/AnimatedSprite.h"

namespace kit::render {
class BandedDraw;
}

namespace wavelorn {

// The scene editor's screen: the picture (a background, the placed objects, a foreground),
// the catalog strip, the scene buttons and the in-scene menu (clear, home, save).
//
// The main class builds it once and fills it once: `addBackgrounds`, `addMusic`, then
// `addObjects` with the catalog. At every entry it calls `setSize` with the stage size, adds
// the scene to the root and calls `playSound`; it listens on the scene for "exitApp", which
// the home button dispatches, and removes the scene during that dispatch. Leaving the stage
// clears the picture, stops the music and closes the menu.
//
// Frame: the scene sits one stage width W to the left of the stage and lays its content out
// from x = W, so its visible band is W to 2W in its own coordinates. The object layer stays at
// the scene's origin: a placed object's x is a scene x.
//
// Children, bottom first: the background layer, the object layer "sceneContainer" (child 0 is
// the transparent hit area "scrollBG" over the visible band, then the placed objects, topmost
// last), the foreground layer (deaf to the pointer), the toolbar, the menu, background and
// foreground buttons, and the menu's container (the dimming "blankerContainer", then the panel
// "inAppMenu").
//
// Input. The scene hears the pointer only while it is on the stage and its menu is closed.
// Without touch events, presses come from the object layer and moves and releases from the
// stage, wherever they happen. With touch events, every finger that lands anywhere is heard on the
// stage; from then on that finger alone has its move and lift followed on the stage, until it lifts
// or the scene leaves the stage. Each finger holds at most one object; `touchHash` maps the
// finger's touch id (0 for the mouse) to it. Saving is in SceneSave.cpp, touch tracking in
// SceneTouch.cpp.
class Scene : public kit::Sprite {
  public:
    Scene();
    ~Scene() override;

    // The layer of placed objects of the last scene built, while that scene lives.
    static std::shared_ptr<kit::Sprite> getScene();
    // Adds a new scene to the root container.
    static void main();

    // --- touch tracking (SceneTouch.cpp) ---
    virtual void unregisterTouch(int id);
    virtual void registerTouch(int id, std::shared_ptr<StageObject> object);
    // A finger lifts: the object it holds is removed when dropped on the strip, else put down.
    virtual void onUp(kit::Event& event);
    // A finger moves: its object follows, turns to face the way it goes and takes the
    // perspective scale; a finger that holds nothing picks up what it slides onto.
    virtual void onMove(kit::Event& event);
    // A catalog tile was pressed: a new object of the tile's entry, on top, under the finger.
    virtual void onObjectDown(kit::Event& event);
    // A press on the picture picks up the topmost object that shows a pixel under it.
    virtual void onDown(kit::Event& event);
    // The same for a press given as a record.
    virtual void onDownAt(const PressPoint& press);
    // Releases will not reach the scene any more (the menu takes the input): whatever the mouse
    // or a finger holds is let go where it is, as its release would, and no finger is followed
    // any more.
    void letGoOfHeldObjects();
    // Rescales the object's pictures to `scale` times its perspective factor about the stage
    // point, which stays over the same spot of the pictures.
    virtual void scaleAroundPoint(StageObject& object, const kit::Point& stagePoint, double scale);
    virtual std::shared_ptr<StageObject> createStageObject(const kit::Point& stagePoint,
                                                           const ObjectConfig& config);
    // The topmost placed object whose shown picture is not blank at the stage point.
    virtual std::shared_ptr<StageObject> getHighestStageObject(const kit::Point& stagePoint);
    virtual void removeObject();

    // --- construction, menu, layers, music (Scene.cpp) ---
    virtual void cleanUp(kit::Event& event);
    virtual void backToHome(kit::Event& event);
    virtual void clearScreen(kit::Event& event);
    virtual void clearStageObjects();
    virtual void closeButtClick(kit::Event& event);
    virtual void hideBlanker();
    virtual void closeMenu();
    virtual void playButtonSound();
    virtual void openMenu(kit::Event& event);
    virtual void this_onEnterFrame(kit::Event& event);
    virtual void changeForeground();
    virtual void showNewBG(kit::Event& event);
    virtual void changeBackground();
    virtual void changeForegroundButton(kit::Event& event);
    virtual void changeBackgroundButton(kit::Event& event);
    virtual void stage_onResize(kit::Event& event);
    virtual void stage_onDeactivate(kit::Event& event);
    virtual void stage_onActivate(kit::Event& event);
    virtual void setSize(double width, double height);
    virtual void resize();
    // Starts the music loop from its beginning, ending an earlier one.
    virtual void playSound();
    virtual void addMusic(const std::string& soundPath);
    virtual void addForegrounds(const std::vector<BackgroundConfig>& list);
    virtual void addBackgrounds(const std::vector<BackgroundConfig>& list);
    // Builds the buttons' icons, the menu and the saving panel, and fills the strip.
    virtual void addObjects(const std::vector<ObjectConfig>& list);
    virtual void construct();
    // Registers the scene's input handlers, each only when it is not registered, and only
    // while the scene is on the stage.
    virtual void initListeners();
    virtual void removeListeners();
    virtual void onRemoved(kit::Event& event);
    virtual void onAdded(kit::Event& event);

    // --- saving (SceneSave.cpp) ---
    // Composes the picture, encodes it and writes it to a new file, then fades the panel out.
    virtual void saveScene();
    virtual void setSavingInvisible();
    virtual void hideSavingDialogue();
    virtual void showSavingDialogue(kit::Event& event);

    // The picture as it would be saved: background, placed objects and foreground over white,
    // the strip, buttons and menu left out; the stage's size within 1024 x 768.
    std::shared_ptr<kit::BitmapData> composePicture() const;
    // That picture's drawing into `picture` (of the picture's size), to compose it a band of
    // rows at a time, pixel for pixel as composePicture makes it, bands on several threads at
    // once (see kit::render::BandedDraw).
    std::unique_ptr<kit::render::BandedDraw> pictureDrawing(kit::BitmapData& picture) const;
    // The saving panel inside the menu; null before `addObjects`.
    std::shared_ptr<kit::Sprite> savingPanel() const;

    bool isDown = false;
    std::unordered_map<int, std::shared_ptr<StageObject>> touchHash;
    AppSettings* appSettings;
    std::shared_ptr<kit::Sprite> closeButt;
    std::shared_ptr<kit::Sprite> backButt;
    std::shared_ptr<kit::Sprite> clearButt;
    std::shared_ptr<kit::Sprite> saveButt;
    std::shared_ptr<kit::Sprite> changeForegroundButt;
    std::shared_ptr<kit::Sprite> changeBackgroundButt;
    std::shared_ptr<kit::Sprite> menuButt;
    // The animated foreground while one is shown.
    std::shared_ptr<AnimatedSprite> ani;
    int previousTime = 0;
    int f_backgroundIndex = 0;
    int backgroundIndex = 0;
    std::vector<BackgroundConfig> f_backgrounds;
    std::vector<BackgroundConfig> backgrounds;
    std::shared_ptr<kit::Sprite> f_backgroundContainer;
    std::shared_ptr<kit::Sprite> backgroundContainer;
    std::shared_ptr<ToolBar> toolbar;
    double inAppMenuEndY = 0;
    double inAppMenuEndX = 0;
    double inAppMenuStartY = 0;
    double inAppMenuStartX = 0;
    std::shared_ptr<kit::Sprite> inAppMenuContainer;
    bool mMultiTouch = false;
    std::shared_ptr<kit::SoundChannel> inGameSoundChannel;
    std::shared_ptr<kit::Sound> inGameSound;
    std::string _soundPath;
    SoundManager* sound;
    GraphicManager* bmpmgr;
    // The object layer.
    std::shared_ptr<kit::Sprite> sceneContainer;

    // The outcome of the last save: the path written, or why nothing was written.
    std::optional<kit::io::Result<std::string>> lastSave;

  private:
    // Every entry: the scene may hear input and the stage's size again.
    void onEntered(kit::Event& event);
    // The hit area and the dimming cover the visible band of this layout.
    void drawBand(kit::Graphics& g, uint32_t color, double alpha) const;
    void layoutBand();
    std::shared_ptr<kit::Sprite> makeButton(const char* iconId,
                                            void (Scene::*handler)(kit::Event&));
    void buildMenu();
    void buildSavingPanel(kit::Sprite& panel);
    void removeForegroundFrameHandler();
    double dropLine() const;
    // The touch id of a pointer event: the finger's in touch mode, 0 for the mouse.
    PressPoint pressOf(const kit::Event& event) const;
    // Whether the press is the one that just closed the menu; forgets that press either way.
    bool takeClosingPress(const PressPoint& press);
    // Catches the closing press's own "touchBegin" on its way down through the scene, so that
    // nothing beneath the menu (the picture, a tile, an arrow) hears it.
    void swallowClosingPress(kit::Event& event);
    // Follows one finger's moves and lift on the stage (touch mode), once per finger.
    void followFinger(int id);
    void unfollowFinger(int id);
    void unfollowAllFingers();
    kit::Stage* inputStage() const;
    // The picture's size at this layout.
    PictureSize pictureSizeNow() const;
    // The picture to compose the next save into: the last one when nothing else holds it and the
    // size is the same, so a save allocates no picture and touches no fresh memory.
    std::shared_ptr<kit::BitmapData> picturePixelsFor(PictureSize size);

    // One finger followed on the stage: its move and lift registrations.
    struct Finger {
        kit::ListenerToken move = 0;
        kit::ListenerToken end = 0;
    };
    // The press that closed the menu in touch mode, whose own touch must not reach the picture.
    struct ClosingPress {
        double stageX = 0;
        double stageY = 0;
        uint64_t frame = 0;
    };

    // On the stage and not leaving it: only then may the scene hear input.
    bool onStage_ = false;
    bool listening_ = false;
    bool listeningTouch_ = false;
    std::weak_ptr<kit::Object> stage_;
    std::map<int, Finger> fingers_;
    std::optional<ClosingPress> closingPress_;
    // Left edge and size of the visible band in scene coordinates (the last layout).
    double bandLeft_ = 1024;
    double bandHeight_ = 768;
    std::shared_ptr<kit::Shape> hitArea_;
    std::shared_ptr<kit::Shape> blanker_;
    std::shared_ptr<kit::Sprite> blankerContainer_;
    std::shared_ptr<kit::Sprite> inAppMenu_;
    std::shared_ptr<kit::Sprite> savingPanel_;
    // The last save's picture, kept for the next.
    std::shared_ptr<kit::BitmapData> savePixels_;

    static std::weak_ptr<kit::Sprite> lastSceneContainer_;
};

}  // namespace wavelorn
