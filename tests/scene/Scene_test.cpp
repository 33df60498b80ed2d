// The scene screen: its layers and named children, its layout, the background and foreground
// buttons, the in-scene menu, clearing, leaving for home, when it hears input, and its music.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SceneScreen.h"
#include "foundation/AppEventTypes.h"
#include "foundation/Catalog.h"
#include "foundation/Corvane_Event.h"
#include "foundation/GraphicManager.h"
#include "foundation/SoundManager.h"
#include "kit/display/Stage.h"
#include "kit/events/PointerEvents.h"
#include "kit/stage/InputRouter.h"
#include "kit/stage/Lib.h"
#include "scene/Background.h"
#include "scene/Foreground.h"

namespace {

using scenetest::SceneScreenTest;
using scenetest::seedImage;
using scenetest::stillEntry;
using wavelorn::BackgroundConfig;
using wavelorn::Catalog;
using wavelorn::ObjectConfig;
using wavelorn::Scene;

constexpr const char* kPop = "assets/sounds/pop.wav";
const std::string kBlockImage = "assets/images/object_rock.png";

// Returns the bounds of what was drawn into the object's graphics content. Tests compare these
// against the band a filled rectangle, such as the hit area or the dimming, is meant to cover.
kit::Rectangle shapeRect(const kit::DisplayObject& shape) {
    return shape.graphicsContent()->bounds();
}

// What these tests read from the scene, for either fixture.
template <class Base>
class SceneChecks : public Base {
  protected:
    // A strip of `tiles` tiles of one block.
    void buildWithBlock(int tiles = 1) {
        // Seeds the image as 100 by 80 stripes of one colour before building, so every entry has
        // pixels to load. The vector holds `tiles` copies of the same still entry, so
        // buildWithBlock(30) gives thirty identical tiles.
        seedImage(kBlockImage, scenetest::stripes(100, 80, {0xFF2060A0}));
        this->build(std::vector<ObjectConfig>(tiles, stillEntry(kBlockImage)));
    }
    // Finds the panel by name in the menu container. The cast yields null when that child is not a
    // sprite, so callers that dereference it rely on the layout checked in the first test.
    std::shared_ptr<kit::Sprite> panel() const {
        return std::dynamic_pointer_cast<kit::Sprite>(
            this->scene->inAppMenuContainer->getChildByName("inAppMenu"));
    }
    // Finds the dimming layer by name in the same container as the panel, under the same cast
    // rule.
    std::shared_ptr<kit::Sprite> blanker() const {
        return std::dynamic_pointer_cast<kit::Sprite>(
            this->scene->inAppMenuContainer->getChildByName("blankerContainer"));
    }
    // Name of the Background at index 0 of the background layer, or an empty string when that
    // child is not a Background.
    std::string shownBackground() const {
        auto layer = std::dynamic_pointer_cast<wavelorn::Background>(
            this->scene->backgroundContainer->getChildAt(0));
        return layer ? layer->config.name : "";
    }
};

// Single-device fixture, for tests that do not depend on mouse versus touch input.
class SceneScreen : public SceneChecks<SceneScreenTest> {};
// Mouse and touch devices.
class ScenePointer : public SceneChecks<scenetest::ScenePointerTest> {};
// Runs every ScenePointer test twice, once with the parameter false and once with true, named by
// scenetest::deviceName. The bodies read `touch` to pick the touch or mouse path.
INSTANTIATE_TEST_SUITE_P(Devices, ScenePointer, ::testing::Values(false, true),
                         scenetest::deviceName);

// Checks the tree built on the default 1024x768 stage. Child order is drawing order: backgrounds
// lie under the placed objects, the foreground over them, the buttons above, and the menu last on
// top.
TEST_F(SceneScreen, ChildrenStackInOrderWithTheirNames) {
    buildWithBlock();
    EXPECT_EQ(scene->name(), "scene");
    // The scene is shifted left by one stage width while its layers sit one width to the right.
    // The band they draw in starts at x = 1024 inside the scene and lands at 0 on the stage.
    EXPECT_EQ(scene->x(), -1024);
    const std::vector<std::shared_ptr<kit::DisplayObject>> expected = {scene->backgroundContainer,
                                                                       scene->sceneContainer,
                                                                       scene->f_backgroundContainer,
                                                                       scene->toolbar,
                                                                       scene->menuButt,
                                                                       scene->changeBackgroundButt,
                                                                       scene->changeForegroundButt,
                                                                       scene->inAppMenuContainer};
    EXPECT_EQ(scene->children(), expected);
    EXPECT_EQ(scene->sceneContainer->name(), "sceneContainer");
    // The static accessor returns the same container that placed objects are added to.
    EXPECT_EQ(Scene::getScene(), scene->sceneContainer);

    // The hit area covers the visible band, fully transparent.
    auto hitArea = scene->sceneContainer->getChildAt(0);
    // The scene container's first child is the hit area. Its single fill has alpha 0, so presses
    // on empty picture reach the container while nothing shows.
    EXPECT_EQ(hitArea->name(), "scrollBG");
    ASSERT_EQ(hitArea->graphicsContent()->fills().size(), 1u);
    EXPECT_EQ(hitArea->graphicsContent()->fills()[0].alpha, 0);
    EXPECT_EQ(shapeRect(*hitArea), kit::Rectangle(1024, 0, 1024, 768));
    // The foreground layer hears no mouse events, for itself or its children, so presses pass
    // through it to the objects beneath.
    EXPECT_FALSE(scene->f_backgroundContainer->mouseEnabled());
    EXPECT_FALSE(scene->f_backgroundContainer->mouseChildren());

    // The menu: dimming, then the panel; hidden and collapsed on the centre of the band.
    ASSERT_EQ(scene->inAppMenuContainer->numChildren(), 2);
    EXPECT_EQ(scene->inAppMenuContainer->getChildAt(0)->name(), "blankerContainer");
    EXPECT_EQ(scene->inAppMenuContainer->getChildAt(1)->name(), "inAppMenu");
    EXPECT_FALSE(scene->inAppMenuContainer->visible());
    EXPECT_FALSE(scene->inAppMenuContainer->mouseEnabled());
    // The dimming covers the same band as the hit area and starts fully transparent.
    EXPECT_EQ(shapeRect(*blanker()->getChildAt(0)), kit::Rectangle(1024, 0, 1024, 768));
    EXPECT_EQ(blanker()->alpha(), 0);

    auto menu = panel();
    // Of the panel's seven children, indices 2 to 4 are save, clear and back, spaced 95 apart from
    // x = 25: save at 25, clear at 120, back at 215, all at y = 25.
    ASSERT_EQ(menu->numChildren(), 7);
    const std::vector<std::shared_ptr<kit::DisplayObject>> buttons = {
        scene->saveButt, scene->clearButt, scene->backButt};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(menu->getChildAt(2 + i), buttons[i]);
        EXPECT_EQ(buttons[i]->x(), 25 + 95 * i);
        EXPECT_EQ(buttons[i]->y(), 25);
    }
    EXPECT_EQ(menu->getChildAt(5)->name(), "saving");
    EXPECT_EQ(menu->getChildAt(6), scene->closeButt);
    const auto closeIcon = scene->closeButt->getChildAt(0);
    // The close button is placed by its icon's centre, which lands at x = 315 and y = 5 in panel
    // coordinates.
    EXPECT_EQ(scene->closeButt->x() + closeIcon->width() * 0.5, 320 - 5);
    EXPECT_EQ(scene->closeButt->y() + closeIcon->height() * 0.5, 5);

    // While closed, the panel has scale 0 and sits on the end point at the band's centre, (1536,
    // 384), where closing shrinks it to.
    EXPECT_EQ(menu->scaleX(), 0);
    EXPECT_EQ(menu->scaleY(), 0);
    EXPECT_EQ(menu->x(), scene->inAppMenuEndX);
    EXPECT_EQ(scene->inAppMenuEndX, 1024 + 512);
    EXPECT_EQ(scene->inAppMenuEndY, 384);
    // Setting scale 1 first exposes the panel's real size, from which the open position centres it
    // in the band. A 320 wide panel, for example, would start at 1024 + (1024 - 320) / 2 = 1376.
    menu->setScaleX(1);
    menu->setScaleY(1);
    EXPECT_EQ(scene->inAppMenuStartX, 1024 + (1024 - menu->width()) * 0.5);
    EXPECT_EQ(scene->inAppMenuStartY, (768 - menu->height()) * 0.5);

    // The saving indicator starts hidden, transparent and deaf to the mouse.
    auto saving = scene->savingPanel();
    ASSERT_NE(saving, nullptr);
    EXPECT_FALSE(saving->visible());
    EXPECT_EQ(saving->alpha(), 0);
    EXPECT_FALSE(saving->mouseEnabled());
}

// Each case makes a headless stage of that size, then builds and enters a new scene on it.
TEST_F(SceneScreen, LayoutFollowsTheStageSize) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{1024, 768}, Case{1280, 800}, Case{800, 600}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        kit::Lib::createHeadless(c.width, c.height);
        buildWithBlock();
        enter();
        const double w = c.width, h = c.height;
        // Every position follows the width w. At 800x600 the scene sits at -800 and the toolbar at
        // 800 (y = 10), while the menu button starts at 815.
        EXPECT_EQ(scene->x(), -w);
        EXPECT_EQ(scene->backgroundContainer->x(), w);
        EXPECT_EQ(scene->f_backgroundContainer->x(), w);
        EXPECT_EQ(scene->toolbar->getChildByName("bg")->width(), w);
        EXPECT_EQ(scene->toolbar->x(), w);
        EXPECT_EQ(scene->toolbar->y(), 10);
        EXPECT_EQ(scene->menuButt->x(), w + 15);
        const kit::DisplayObject& bg = *scene->changeBackgroundButt;
        const kit::DisplayObject& fg = *scene->changeForegroundButt;
        // The background button's right edge sits 15 inside the band's right end, at 2w - 15. The
        // foreground button ends 15 to the left of it.
        EXPECT_EQ(bg.x() + bg.width(), 2 * w - 15);
        EXPECT_EQ(fg.x() + fg.width(), bg.x() - 15);
        // The menu, background and foreground buttons all have their bottom edges 15 above the
        // stage's bottom.
        for (const kit::DisplayObject* button :
             std::vector<const kit::DisplayObject*>{scene->menuButt.get(), &bg, &fg})
            EXPECT_EQ(button->y() + button->height(), h - 15);
        // The hit area and the dimming cover the band the layers start at, whatever its width.
        const kit::Rectangle band(w, 0, w, h);
        EXPECT_EQ(shapeRect(*scene->sceneContainer->getChildAt(0)), band);
        EXPECT_EQ(shapeRect(*blanker()->getChildAt(0)), band);
        // Leaving and resetting lets the next case start from a new scene on a new stage.
        leave();
        scene.reset();
    }
}

// A resize while the scene is entered moves its layout. After leaving, a resize changes nothing,
// so the toolbar background keeps the 900 width.
TEST_F(SceneScreen, StageResizeIsFollowedOnlyWhileShown) {
    buildWithBlock();
    enter();
    kit::Lib::stage()->resize(900, 700);
    EXPECT_EQ(scene->toolbar->getChildByName("bg")->width(), 900);
    EXPECT_EQ(scene->menuButt->y() + scene->menuButt->height(), 700 - 15);
    leave();
    kit::Lib::stage()->resize(1024, 768);
    EXPECT_EQ(scene->toolbar->getChildByName("bg")->width(), 900) << "off the stage";
}

// Five presses walk through all five catalog backgrounds and wrap around. Press 5 shows list[5 %
// 5], which is list[0], the one shown on entry.
TEST_P(ScenePointer, BackgroundButtonStepsThroughEveryBackgroundWithThePop) {
    buildWithBlock();
    enter();
    const auto list = Catalog::backgrounds();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(shownBackground(), list[0].name);
    for (int press = 1; press <= 5; ++press) {
        auto old = std::dynamic_pointer_cast<wavelorn::Background>(
            scene->backgroundContainer->getChildAt(0));
        // Clearing the last effect first lets each press's pop be checked on its own.
        forgetLastEffect();
        tap(centreOf(*scene->changeBackgroundButt));
        EXPECT_EQ(scene->backgroundContainer->numChildren(), 1);
        EXPECT_EQ(shownBackground(), list[press % 5].name);
        // After each swap only one background child remains, and the replaced one's bitmap data
        // holds no pixels.
        EXPECT_FALSE(old->bd->hasPixels()) << "the old picture is freed";
        EXPECT_EQ(lastEffect(), kPop);
    }
}

// Two presses reach list[2]. Going home resets backgroundIndex to -1 but leaves the picture, so on
// re-entry list[2] still shows and the next press shows list[0].
TEST_F(SceneScreen, AfterHomeTheLastBackgroundStaysAndTheButtonStartsAgain) {
    buildWithBlock();
    enter();
    tap(centreOf(*scene->changeBackgroundButt));
    tap(centreOf(*scene->changeBackgroundButt));
    const auto list = Catalog::backgrounds();
    ASSERT_EQ(shownBackground(), list[2].name);
    openMenu();
    tap(centreOf(*scene->backButt));
    ASSERT_EQ(exitApps, 1);
    EXPECT_EQ(scene->backgroundIndex, -1);

    enter();
    EXPECT_EQ(shownBackground(), list[2].name);
    tap(centreOf(*scene->changeBackgroundButt));
    EXPECT_EQ(shownBackground(), list[0].name);
}

// With no foregrounds added, the button still pops but puts nothing in the foreground layer.
TEST_F(SceneScreen, ForegroundButtonWithoutForegroundsOnlyPops) {
    buildWithBlock();
    enter();
    forgetLastEffect();
    tap(centreOf(*scene->changeForegroundButt));
    EXPECT_EQ(lastEffect(), kPop);
    EXPECT_EQ(scene->f_backgroundContainer->numChildren(), 0);
}

// With a single foreground there is nothing to step to. The button is transparent, mouse-disabled
// and has no MOUSE_DOWN listener.
TEST_F(SceneScreen, OneForegroundLeavesTheButtonInvisibleAndDeaf) {
    buildWithBlock();
    BackgroundConfig reef{"Reef", "assets/images/BG_2.jpg", {}};
    scene->addForegrounds({reef});
    enter();
    EXPECT_EQ(scene->changeForegroundButt->alpha(), 0);
    EXPECT_FALSE(scene->changeForegroundButt->mouseEnabled());
    EXPECT_FALSE(scene->changeForegroundButt->hasEventListener(kit::MouseEvent::MOUSE_DOWN));
    ASSERT_EQ(scene->f_backgroundContainer->numChildren(), 1);
    auto shown = scene->f_backgroundContainer->getChildAt(0);
    EXPECT_NE(std::dynamic_pointer_cast<wavelorn::Foreground>(shown), nullptr);
    forgetLastEffect();
    // Dispatching straight on the button gets past mouseEnabled, so the empty effect shows that no
    // listener exists at all.
    kit::MouseEvent down(kit::MouseEvent::MOUSE_DOWN);
    scene->changeForegroundButt->dispatchEvent(down);
    EXPECT_EQ(lastEffect(), "");
}

TEST_F(SceneScreen, AnimatedForegroundRepeatsAndItsFrameHandlerGoesWithIt) {
    buildWithBlock();
    // A spritesheet-only entry with an empty image path. It is added first, so it is the one shown
    // on entry.
    BackgroundConfig crabs{"Crabs", "", std::string("spritesheets/object_crab.xml")};
    BackgroundConfig reef{"Reef", "assets/images/BG_2.jpg", {}};
    scene->addForegrounds({crabs, reef});
    enter();
    ASSERT_NE(scene->ani, nullptr);
    EXPECT_EQ(scene->f_backgroundContainer->getChildAt(0), scene->ani);
    int completes = 0;
    scene->ani->addEventListener(kit::Event::COMPLETE, [&](kit::Event&) { ++completes; });
    // Expects at least three COMPLETE events over 120 steps, and the animation restarted after
    // each pass rather than stopping at its end.
    step(30 * 4);  // one pass of "ani1" takes a second
    EXPECT_GE(completes, 3);
    EXPECT_FALSE(scene->ani->animComplete) << "it started again";
    // The scene's ENTER_FRAME listener exists while the animated foreground is shown.
    EXPECT_TRUE(scene->hasEventListener(kit::Event::ENTER_FRAME));

    // A reference is kept because the press clears scene->ani. The old animation must also leave
    // its parent and take the frame handler with it, leaving Reef as the only child.
    auto animated = scene->ani;
    tap(centreOf(*scene->changeForegroundButt));
    EXPECT_EQ(scene->ani, nullptr);
    EXPECT_EQ(animated->parent(), nullptr);
    EXPECT_FALSE(scene->hasEventListener(kit::Event::ENTER_FRAME));
    EXPECT_NE(std::dynamic_pointer_cast<wavelorn::Foreground>(
                  scene->f_backgroundContainer->getChildAt(0)),
              nullptr);
    EXPECT_EQ(scene->f_backgroundContainer->numChildren(), 1);
    step(5);

    // With two foregrounds the second press wraps back to the animated one and adds the frame
    // handler again.
    tap(centreOf(*scene->changeForegroundButt));
    EXPECT_NE(scene->ani, nullptr) << "back to the animated one";
    EXPECT_TRUE(scene->hasEventListener(kit::Event::ENTER_FRAME));
}

// Opening pops, shows the container with mouse-enabled children, and shows the dimming.
TEST_P(ScenePointer, MenuOpensElasticallyAndClosesBackToTheCentre) {
    buildWithBlock();
    enter();
    auto menu = panel();
    forgetLastEffect();
    tap(centreOf(*scene->menuButt));
    EXPECT_EQ(lastEffect(), kPop);
    EXPECT_TRUE(scene->inAppMenuContainer->visible());
    EXPECT_TRUE(scene->inAppMenuContainer->mouseChildren());
    EXPECT_TRUE(blanker()->visible());

    // Over 14 frames the largest scale is tracked: the elastic open overshoots above 1 while the
    // dimming is still fading in. Two more frames settle scale, position and dimming at their open
    // values.
    double largest = 0;
    for (int frame = 0; frame < 14; ++frame) {
        step();
        largest = std::max(largest, menu->scaleX());
    }
    EXPECT_GT(largest, 1) << "the elastic ease springs past the end";
    EXPECT_LT(blanker()->alpha(), 1);
    step(2);
    EXPECT_EQ(menu->scaleX(), 1);
    EXPECT_EQ(menu->scaleY(), 1);
    EXPECT_EQ(menu->x(), scene->inAppMenuStartX);
    EXPECT_EQ(menu->y(), scene->inAppMenuStartY);
    EXPECT_EQ(blanker()->alpha(), 1);

    // Closing cuts menu input at once, before the animation. After 8 frames the panel is still
    // visible and shrinking; after 10 it is at scale 0 on the end point, and the menu and dimming
    // are hidden.
    forgetLastEffect();
    tap(centreOf(*scene->closeButt));
    EXPECT_EQ(lastEffect(), kPop);
    EXPECT_FALSE(scene->inAppMenuContainer->mouseChildren());
    EXPECT_FALSE(scene->inAppMenuContainer->mouseEnabled());
    step(8);
    EXPECT_TRUE(scene->inAppMenuContainer->visible()) << "still closing";
    EXPECT_GT(menu->scaleX(), 0);
    step(2);
    EXPECT_EQ(menu->scaleX(), 0);
    EXPECT_EQ(menu->x(), scene->inAppMenuEndX);
    EXPECT_EQ(menu->y(), scene->inAppMenuEndY);
    EXPECT_FALSE(scene->inAppMenuContainer->visible());
    EXPECT_FALSE(blanker()->visible());
}

// A press that closes the menu, on the dimming or on the close button, closes it and nothing
// beneath hears it: neither the placed object under it nor the strip.
TEST_P(ScenePointer, PressThatClosesTheMenuReachesNothingBeneath) {
    buildWithBlock(30);  // more than the strip shows, so that its arrows can scroll
    enter();
    struct Case {
        const char* where;
        bool onCloseButton;
    };
    // Each case first opens and closes the menu, then puts an object at the press point and checks
    // it is the topmost stage object there, so the press has a real target beneath.
    for (const Case c : {Case{"dimmed area", false}, Case{"close button", true}}) {
        SCOPED_TRACE(c.where);
        openMenu();
        const kit::Point at = c.onCloseButton ? centreOf(*scene->closeButt) : kit::Point(150, 600);
        // Closes through the close button in both cases, to get back to the plain scene before
        // placing the target.
        tap(centreOf(*scene->closeButt));
        step(12);
        auto beneath = put(at);
        ASSERT_EQ(scene->getHighestStageObject(at), beneath);
        const double x = beneath->x(), y = beneath->y();
        const auto count = placed().size();

        openMenu();
        // A press at that point while the menu is open closes it at once. The drag and lift that
        // follow must neither pick up, move nor add anything.
        press(at);
        EXPECT_FALSE(scene->inAppMenuContainer->mouseEnabled()) << "the menu closes";
        drag({at.x + 80, at.y + 60});
        lift({at.x + 80, at.y + 60});
        EXPECT_TRUE(scene->touchHash.empty());
        EXPECT_FALSE(beneath->pickedUp);
        EXPECT_EQ(beneath->x(), x);
        EXPECT_EQ(beneath->y(), y);
        EXPECT_EQ(placed().size(), count);
        step(12);
    }
    // A press held on the strip through the dimming takes nothing from a tile and scrolls
    // nothing with an arrow.
    const auto& row = *scene->toolbar->objectsScroller;
    for (const bool onArrow : {false, true}) {
        SCOPED_TRACE(onArrow ? "arrow" : "tile");
        openMenu();
        // Either the strip's right arrow or its first tile, both reached through the open menu's
        // dimming.
        const kit::Point at = onArrow ? centreOf(*row.arrowRight) : tileCentre(0);
        const double rowX = row.objectsContainer->x();
        const auto count = placed().size();
        press(at);
        // The press is held for three frames, which gives a held arrow time to scroll if it heard
        // the press.
        step(3);
        EXPECT_FALSE(scene->inAppMenuContainer->mouseEnabled()) << "the menu closes";
        EXPECT_EQ(placed().size(), count);
        EXPECT_TRUE(scene->touchHash.empty());
        EXPECT_EQ(row.objectsContainer->x(), rowX);
        lift(at);
        step(12);
    }
}

TEST_P(ScenePointer, OpenMenuSilencesTheSceneHoweverOftenItWasClosed) {
    buildWithBlock();
    enter();
    const kit::Point at(500, 500);
    auto object = put(at);
    // Clearing closes the menu twice, the close button once.
    openMenu();
    // Clearing with one object placed, then closing with the button, covers both ways the menu
    // closes before it opens again.
    tap(centreOf(*scene->clearButt));
    step(12);
    ASSERT_TRUE(placed().empty());
    openMenu();
    tap(centreOf(*scene->closeButt));
    step(12);
    object = put(at);
    openMenu();

    // With the menu open, a touch begin on the stage or a mouse down on the scene container must
    // not be counted in `downs`.
    const int downs = scene->downs;
    if (touch) {
        kit::TouchEvent begin(kit::TouchEvent::TOUCH_BEGIN, true, false, 7, at.x, at.y, at.x, at.y);
        kit::Lib::stage()->dispatchEvent(begin);
    } else {
        kit::MouseEvent down(kit::MouseEvent::MOUSE_DOWN, true, false, at.x, at.y, at.x, at.y);
        scene->sceneContainer->dispatchEvent(down);
    }
    EXPECT_EQ(scene->downs, downs) << "nothing hears presses under an open menu";
    EXPECT_FALSE(object->pickedUp);

    tap(centreOf(*scene->closeButt));
    step(12);
    // After closing, one drag adds exactly one down, one move and one up. Repeated opening and
    // closing left no duplicate handlers.
    const int before = scene->downs, movesBefore = scene->moves, upsBefore = scene->ups;
    dragTo(at, {at.x + 30, at.y});
    EXPECT_EQ(scene->downs, before + 1) << "each handler is registered once";
    EXPECT_EQ(scene->moves, movesBefore + 1);
    EXPECT_EQ(scene->ups, upsBefore + 1);
}

TEST_F(SceneScreen, MenuOpenedWhileTheMouseHoldsAnObjectPutsItDown) {
    buildWithBlock();
    enter();
    // The release of the tile's press never arrives (the window lost the input); the next
    // press opens the menu, and the menu takes that press's release.
    press(tileCentre(0));
    drag({500, 500});
    // The object held by id 0, the mouse, after dragging it off the first tile.
    const auto object = heldBy(0);
    ASSERT_NE(object, nullptr);
    // Tapping the menu button empties touchHash and drops the held object, which stays placed.
    tap(centreOf(*scene->menuButt));
    EXPECT_TRUE(scene->touchHash.empty());
    EXPECT_FALSE(object->pickedUp);
    ASSERT_EQ(placed().size(), 1u);

    // Waits for the menu to finish opening before closing it, then checks that a bare mouse move
    // with no button down moves nothing.
    step(40);
    tap(centreOf(*scene->closeButt));
    step(12);
    const double x = object->x(), y = object->y();
    kit::Lib::input().mouseMove(700, 600);
    EXPECT_EQ(object->x(), x) << "nothing follows the pointer with no button down";
    EXPECT_EQ(object->y(), y);
}

// Whatever the mouse or a finger holds when the menu opens is put down where it is, and the
// open menu silences the hand that held it: its later moves and lift do nothing. Another finger
// that is down on the picture picks up nothing it slides onto.
TEST_P(ScenePointer, MenuOpenedWhileObjectsAreHeldPutsThemDown) {
    buildWithBlock();
    enter();
    const auto still = put({300, 600}, 0, 3);
    press(tileCentre(0), 1);
    drag({500, 500}, 1);
    if (touch) {
        press(tileCentre(0), 2);
        drag({700, 450}, 2);
        press({150, 350}, 4);  // on the picture, holding nothing
    }
    // The mouse holds one object. With touch, fingers 1 and 2 each hold one, and finger 4 is down
    // on the picture holding nothing.
    const std::size_t held = touch ? 2u : 1u;
    ASSERT_EQ(scene->touchHash.size(), held);
    std::vector<std::shared_ptr<wavelorn::StageObject>> objects;
    for (const auto& [id, object] : scene->touchHash) objects.push_back(object);

    // The mouse opens the menu: with touch events, only a first finger or a mouse beside the
    // touch screen can, and a first finger holds nothing yet.
    const kit::Point menu = centreOf(*scene->menuButt);
    // Raw mouse input opens the menu in both modes.
    kit::Lib::input().mouseDown(menu.x, menu.y);
    kit::Lib::input().mouseUp(menu.x, menu.y);
    ASSERT_TRUE(scene->inAppMenuContainer->visible());
    EXPECT_TRUE(scene->touchHash.empty());
    // The held objects and `still` all remain placed; none is destroyed or still picked up.
    ASSERT_EQ(placed().size(), held + 1);
    std::vector<kit::Point> where;
    for (const auto& object : objects) {
        EXPECT_FALSE(object->pickedUp);
        EXPECT_FALSE(object->destroyed);
        where.emplace_back(object->x(), object->y());
    }
    // Later moves by every hand, including finger 4 sliding onto `still`, must move nothing and
    // pick nothing up.
    drag({520, 560}, 1);
    if (touch) {
        drag({720, 560}, 2);
        drag(centreOf(*still), 4);
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i]->x(), where[i].x) << "nothing follows a hand under the open menu";
        EXPECT_EQ(objects[i]->y(), where[i].y);
    }
    EXPECT_FALSE(still->pickedUp);
    lift({520, 560}, 1);
    if (touch) {
        lift({720, 560}, 2);
        lift(centreOf(*still), 4);
    }
    // The lifts leave touchHash empty and the number of placed objects unchanged.
    EXPECT_TRUE(scene->touchHash.empty());
    EXPECT_EQ(placed().size(), held + 1);
}

TEST_P(ScenePointer, ClearingRemovesEveryPlacedObjectAndClosesTheMenu) {
    // Runs once with an empty scene and once with three objects, placed at x = 200, 350 and 500.
    for (int count : {0, 3}) {
        SCOPED_TRACE(std::to_string(count) + " objects");
        buildWithBlock();
        enter();
        std::vector<std::shared_ptr<wavelorn::StageObject>> objects;
        for (int i = 0; i < count; ++i) objects.push_back(put({200.0 + 150 * i, 400}));
        ASSERT_EQ(placed().size(), std::size_t(count));
        openMenu();
        forgetLastEffect();
        tap(centreOf(*scene->clearButt));
        EXPECT_EQ(lastEffect(), kPop);
        // Clearing leaves only the hit area, destroys each object and empties the graphic cache.
        // The menu turns deaf at once and is hidden after 12 frames.
        EXPECT_EQ(scene->sceneContainer->numChildren(), 1);
        EXPECT_EQ(scene->sceneContainer->getChildAt(0)->name(), "scrollBG");
        for (const auto& object : objects) EXPECT_TRUE(object->destroyed);
        EXPECT_TRUE(wavelorn::GraphicManager::getInstance()->loadGraphicCache.empty());
        EXPECT_FALSE(scene->inAppMenuContainer->mouseEnabled());
        step(12);
        EXPECT_FALSE(scene->inAppMenuContainer->visible());
        leave();
        scene.reset();
        // Seeds the block image again for the next case's build, as this case cleared the scene
        // and reset it.
        seedImage(kBlockImage, scenetest::stripes(100, 80, {0xFF2060A0}));
    }
}

TEST_P(ScenePointer, HomeLeavesNothingOfTheSceneListeningOnTheStage) {
    buildWithBlock();
    std::vector<std::size_t> paramCounts;
    // Records the parameter count of each EXIT_APP event the scene sends; going home must send one
    // with no parameters.
    scene->addEventListener(wavelorn::AppEventType::EXIT_APP, [&](kit::Event& e) {
        paramCounts.push_back(dynamic_cast<wavelorn::Corvane_Event&>(e).params.size());
    });
    enter();
    EXPECT_TRUE(stageHearsInput());
    put({500, 500});
    // The music channel is kept so it can be checked after the scene has left the stage.
    auto music = scene->inGameSoundChannel;
    openMenu();
    forgetLastEffect();
    tap(centreOf(*scene->backButt));
    EXPECT_EQ(lastEffect(), kPop);
    ASSERT_EQ(exitApps, 1);
    EXPECT_EQ(paramCounts, std::vector<std::size_t>{0});
    // Going home takes the scene off the stage, empties the placed objects, resets the foreground
    // index and stops the music.
    EXPECT_EQ(scene->stage(), nullptr);
    EXPECT_TRUE(placed().empty());
    EXPECT_EQ(scene->f_backgroundIndex, -1);
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->isPlaying());

    // The home screen's presses do not drive the scene.
    EXPECT_FALSE(stageHearsInput());
    EXPECT_FALSE(scene->hasEventListener(kit::MouseEvent::MOUSE_MOVE));
    EXPECT_FALSE(scene->sceneContainer->hasEventListener(kit::MouseEvent::MOUSE_DOWN));
    // On the home screen, a drag does not reach the scene's press handler.
    const int downs = scene->downs;
    dragTo({500, 500}, {600, 600});
    EXPECT_EQ(scene->downs, downs);

    // Back in the scene, every press is heard once.
    enter();
    EXPECT_TRUE(stageHearsInput());
    dragTo({500, 500}, {600, 600});
    EXPECT_EQ(scene->downs, downs + 1);
    EXPECT_TRUE(scene->inGameSoundChannel->isPlaying());
}

// A second playSound stops the first channel and plays a new one, and leaving stops that second
// channel.
TEST_F(SceneScreen, TwoMusicStartsLeaveOnePlaybackAndLeavingStopsIt) {
    buildWithBlock();
    enter();
    auto first = scene->inGameSoundChannel;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isPlaying());
    scene->playSound();
    auto second = scene->inGameSoundChannel;
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    leave();
    EXPECT_FALSE(second->isPlaying());
}

}  // namespace
