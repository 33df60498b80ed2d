/*
 * Tests how the headless stage routes pointer input. It covers which display object a point hits,
 * how mouse events bubble and whom they reach, how fingers map to mouse emulation and touch point
 * IDs, and that the SDL window delivers each finger once. InputFixture forces multitouch on and
 * creates a headless stage for each test, then shuts it down. listen records every event as
 * "type@label", adding "#id" for touch events, so expectations compare the exact sequence of
 * events.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kit/display/Bitmap.h"
#include "kit/display/Sprite.h"
#include "kit/events/PointerEvents.h"
#include "kit/net/Loader.h"
#include "kit/stage/InputRouter.h"
#include "kit/stage/Lib.h"
#include "kit/stage/Multitouch.h"
#include "kit/stage/Window.h"

using namespace kit;

namespace {

// A named sprite with a filled w x h rectangle at (x, y), so it can be hit and shows by name; even
// a fill alpha of 0 still takes hits.
std::shared_ptr<Sprite> plate(const std::string& name, double x, double y, double w, double h,
                              double fillAlpha = 1) {
    auto s = make<Sprite>();
    s->setName(name);
    s->graphics().beginFill(0xFFFFFF, fillAlpha);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setX(x);
    s->setY(y);
    return s;
}

// Logs "type@name" for every pointer event that reaches a listened object.
struct InputFixture : ::testing::Test {
    std::vector<std::string> log;

    void SetUp() override {
        // Touch support is forced on so fingers raise touch events as well as mouse emulation; one
        // test switches it off again.
        Multitouch::overrideForTesting(true);
        Lib::createHeadless();
    }
    void TearDown() override { Lib::shutdown(); }

    void listen(DisplayObject* o, const std::string& label,
                std::initializer_list<const char*> types) {
        for (const char* t : types) {
            std::string type = t;
            // Label and type are captured by value because the loop's locals do not outlive the
            // loop; the fixture, and so log, lives until TearDown shuts the stage down.
            o->addEventListener(type, [this, label, type](Event& e) {
                std::string entry = type + "@" + label;
                // Only touch events carry a point ID, so mouse entries have no suffix.
                if (auto* te = dynamic_cast<TouchEvent*>(&e))
                    entry += "#" + std::to_string(te->touchPointID);
                log.push_back(entry);
            });
        }
    }
    DisplayObject* targetAt(double x, double y) { return Lib::input().targetAt(x, y); }
};

}  // namespace

// Layers are stacked one over another, and each expectation depends on those before it: the
// non-enabled "deaf" plate covers (10,10) yet the tile beneath still wins.
TEST_F(InputFixture, TargetRules) {
    auto root = Lib::current();
    auto tile = plate("tile", 0, 0, 100, 100);
    auto icon = make<Bitmap>(make<BitmapData>(50, 50));
    tile->addChild(icon);
    root->addChild(tile);
    // The bitmap covers (10,10), but the hit is reported on the sprite holding it.
    EXPECT_EQ(targetAt(10, 10), tile.get()) << "a bitmap hit goes to its container";

    auto arrow = plate("arrow", 200, 0, 60, 60);
    auto arrowInner = plate("inner", 0, 0, 60, 60);
    arrow->addChild(arrowInner);
    arrow->setMouseChildren(false);
    root->addChild(arrow);
    EXPECT_EQ(targetAt(210, 10), arrow.get()) << "mouseChildren off: the container is the target";

    auto deaf = plate("deaf", 0, 0, 300, 300);
    deaf->setMouseEnabled(false);
    root->addChild(deaf);
    EXPECT_EQ(targetAt(10, 10), tile.get())
        << "a container that is not mouse-enabled passes through";

    auto blocker = plate("blocker", 0, 0, 50, 50, 0.0);  // alpha-0 fill, no listener
    blocker->setAlpha(0);
    root->addChild(blocker);
    EXPECT_EQ(targetAt(10, 10), blocker.get()) << "alpha 0 fills hit and block what is beneath";
    blocker->setVisible(false);
    EXPECT_EQ(targetAt(10, 10), tile.get()) << "invisible objects are not hit";

    // (900,700) lies outside every plate.
    EXPECT_EQ(targetAt(900, 700), Lib::stage()) << "nothing hit: the stage";
}

// Presses at one point, with a change between them that touches no change stamp (the input
// settings) or only a bitmap's pixels: each press goes to the object under it at that time.
TEST_F(InputFixture, PressesAtOnePointFollowEveryChangeBetweenThem) {
    auto low = plate("low", 0, 0, 100, 100);
    auto row = plate("row", 0, 0, 100, 100);
    auto tile = plate("tile", 0, 0, 50, 50);
    row->addChild(tile);
    auto holder = make<Sprite>();
    holder->setName("holder");
    auto pixels = make<BitmapData>(40, 40);
    holder->addChild(make<Bitmap>(pixels));
    for (auto& o : std::initializer_list<std::shared_ptr<Sprite>>{low, row, holder})
        Lib::current()->addChild(o);
    std::string target;
    Lib::stage()->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event& e) {
        auto* o = dynamic_cast<DisplayObject*>(e.target());
        target = o ? o->name() : "?";
    });
    // The steps run in order, each changing only what its expectation needs. First the holder's
    // bitmap, added last and so on top, wins. Once its pixels are disposed, the tile wins. With
    // the tile not mouse-enabled, the row's own fill at (10,10) takes the press.
    const std::pair<std::function<void()>, const char*> steps[] = {
        {[] {}, "holder"},
        {[&] { pixels->dispose(); }, "tile"},
        {[&] { row->setMouseChildren(false); }, "row"},
        {[&] { row->setMouseEnabled(false); }, "low"},
        {[&] { row->setMouseEnabled(true); }, "row"},
        {[&] { row->setMouseChildren(true); }, "tile"},
        {[&] { tile->setMouseEnabled(false); }, "row"},
    };
    for (const auto& [change, expected] : steps) {
        change();
        Lib::input().mouseDown(10, 10);
        EXPECT_EQ(target, expected);
        // Releasing after each press means every press starts from no button held.
        Lib::input().mouseUp(10, 10);
    }
}

TEST_F(InputFixture, CollapsedAndUnplaceableObjectsTakeNoPresses) {
    auto tile = plate("tile", 0, 0, 100, 100);
    Lib::current()->addChild(tile);
    // All three plates sit above the tile at the press point: two are scaled to zero and one has a
    // NaN y, so none may take the press, and the release at (50,50) also reaches the tile.
    auto menu = plate("menu", 0, 0, 100, 100);  // a collapsed panel over the tile
    menu->setScaleX(0);
    menu->setScaleY(0);
    auto lost = plate("lost", 0, 0, 100, 100);  // a frame whose origin has no y part
    lost->setY(NAN);
    auto holder = plate("holder", 0, 0, 0, 0);
    holder->addChild(make<Bitmap>(make<BitmapData>(100, 100)));
    holder->setScaleY(0);
    for (auto& o : {menu, lost, holder}) Lib::current()->addChild(o);
    listen(tile.get(), "tile", {"mouseDown", "mouseUp"});
    Lib::input().mouseDown(0, 0);
    Lib::input().mouseUp(50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown@tile", "mouseUp@tile"}));
}

TEST_F(InputFixture, PressOnAnIconInsideAButtonTargetsTheIconsLoader) {
    // The button's fill is invisible. The icon is a Loader at x 10 whose 40x40 bitmap covers 10 to
    // 50, so a press there targets the Loader while the listener sees the button as currentTarget.
    auto button = plate("button", 0, 0, 100, 100, 0);
    auto icon = make<Loader>();
    icon->addChild(make<Bitmap>(make<BitmapData>(40, 40)));
    icon->setX(10);
    button->addChild(icon);
    Lib::current()->addChild(button);
    EventDispatcher *target = nullptr, *current = nullptr;
    button->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event& e) {
        target = e.target();
        current = e.currentTarget();
    });
    Lib::input().mouseDown(20, 20);
    EXPECT_EQ(target, icon.get());
    EXPECT_EQ(current, button.get());
    // (80,80) is past the icon's right and bottom edges of 50.
    Lib::input().mouseDown(80, 80);  // the button's own plate, beside the icon
    EXPECT_EQ(target, button.get());
}

TEST_F(InputFixture, MouseOutLeavesThePreviousTargetAndBubbles) {
    auto row = plate("row", 0, 0, 400, 80);
    auto left = plate("left", 0, 0, 60, 60);
    auto tileA = plate("tileA", 100, 0, 60, 60);
    row->addChild(left);
    row->addChild(tileA);
    Lib::current()->addChild(row);
    listen(left.get(), "left", {"mouseOut", "mouseDown"});
    listen(row.get(), "row", {"mouseOut"});
    Lib::input().mouseDown(10, 10);
    // Moving within the left plate raises no mouseOut; leaving it raises one that bubbles from
    // left to row.
    Lib::input().mouseMove(20, 10);   // same target: no out
    Lib::input().mouseMove(110, 10);  // onto a sibling
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown@left", "mouseOut@left", "mouseOut@row"}));
}

TEST_F(InputFixture, MouseUpGoesToTheObjectUnderTheReleaseAndTheStageHearsAll) {
    auto a = plate("a", 0, 0, 50, 50), b = plate("b", 100, 0, 50, 50);
    Lib::current()->addChild(a);
    Lib::current()->addChild(b);
    listen(a.get(), "a", {"mouseUp"});
    listen(b.get(), "b", {"mouseUp"});
    listen(Lib::stage(), "stage", {"mouseUp", "mouseMove"});
    Lib::input().mouseDown(10, 10);
    Lib::input().mouseMove(110, 10);
    Lib::input().mouseUp(110, 10);
    // Only the stage listens for mouseMove, so the move logs once. b's local mouseX is 110 minus
    // b's x of 100, which gives 10.
    EXPECT_EQ(log, (std::vector<std::string>{"mouseMove@stage", "mouseUp@b", "mouseUp@stage"}));
    EXPECT_DOUBLE_EQ(Lib::stage()->pointerX(), 110);
    EXPECT_DOUBLE_EQ(b->mouseX(), 10);
}

TEST_F(InputFixture, PrimaryFingerEmulatesTheMouseOthersRaiseTouchOnly) {
    auto arrow = plate("arrow", 0, 0, 100, 100);
    Lib::current()->addChild(arrow);
    listen(arrow.get(), "arrow",
           {"mouseDown", "mouseUp", "mouseOut", "touchBegin", "touchEnd", "touchOut"});
    listen(Lib::stage(), "stage", {"mouseUp"});

    // Touch point IDs start at 0 for each new finger down and are reused once lifted, as the third
    // finger taking 0 below shows.
    Lib::input().touchBegin(501, 10, 10);  // primary: id 0
    Lib::input().touchBegin(502, 20, 20);  // second: id 1
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown@arrow", "touchBegin@arrow#0",
                                             "touchBegin@arrow#1"}));
    log.clear();
    Lib::input().touchEnd(501, 500, 500);  // primary lifts elsewhere
    // The finger jumped off the arrow before lifting: it leaves the arrow, then releases.
    EXPECT_EQ(log,
              (std::vector<std::string>{"mouseOut@arrow", "mouseUp@stage", "touchOut@arrow#0"}));
    log.clear();
    Lib::input().touchBegin(503, 30, 30);  // a finger is still down: not primary; takes id 0
    Lib::input().touchEnd(502, 20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"touchBegin@arrow#0", "touchEnd@arrow#1",
                                             "touchOut@arrow#1"}));
    // The pointer keeps the primary finger's lift point; the second and third fingers never move
    // it.
    EXPECT_DOUBLE_EQ(Lib::stage()->pointerX(), 500) << "only the primary finger moves the pointer";
}

TEST_F(InputFixture, OnlyThePrimaryFingerMovesThePointer) {
    auto grid = plate("grid", 0, 0, 400, 400);
    auto icon = plate("icon", 100, 100, 50, 50);
    grid->addChild(icon);
    Lib::current()->addChild(grid);
    listen(grid.get(), "grid", {"mouseMove", "mouseOut", "touchMove"});
    listen(icon.get(), "icon", {"mouseOut"});
    Lib::input().touchBegin(7, 120, 120);  // primary, on the icon
    Lib::input().touchBegin(8, 10, 10);
    Lib::input().touchMove(8, 20, 20);
    // A second finger's move raises only touchMove, with its ID of 1 and no mouse event.
    EXPECT_EQ(log, (std::vector<std::string>{"touchMove@grid#1"}));
    log.clear();
    Lib::input().touchMove(7, 30, 30);  // slides off the icon onto the grid
    EXPECT_EQ(log, (std::vector<std::string>{"mouseOut@icon", "mouseOut@grid", "mouseMove@grid",
                                             "touchMove@grid#0"}));
    EXPECT_DOUBLE_EQ(grid->mouseX(), 30);
    // The icon sits at (100,100), so stage point (30,30) is y -70 in its space; the grid at the
    // origin sees x 30.
    EXPECT_DOUBLE_EQ(icon->mouseY(), -70);
}

// SDL would turn every touch into a mouse event too (and the reverse); the kit does its own
// emulation, so a finger must arrive exactly once.
TEST_F(InputFixture, WindowDeliversEachFingerOnceAtItsStagePosition) {
    // The dummy driver lets the window open without a display; it is set before the Window is
    // created so SDL picks it up.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Window window("input probe", 0, 1024, 768);
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
    auto pad = plate("pad", 0, 0, 1024, 768);
    Lib::current()->addChild(pad);
    listen(pad.get(), "pad", {"mouseDown", "mouseUp", "touchBegin", "touchEnd"});

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 3;
    finger.tfinger.fingerId = 9;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.5f;
    SDL_Event emulated{};
    emulated.type = SDL_MOUSEBUTTONDOWN;
    // Marked as SDL's touch-emulated mouse; the expected log has a single mouseDown, so the window
    // must drop this event.
    emulated.button.which = SDL_TOUCH_MOUSEID;
    emulated.button.button = SDL_BUTTON_LEFT;
    // The finger's normalized 0.25 and 0.5 scale to these same stage coordinates in the 1024x768
    // window.
    emulated.button.x = 256;
    emulated.button.y = 384;
    SDL_PushEvent(&finger);
    SDL_PushEvent(&emulated);
    finger.type = SDL_FINGERUP;
    emulated.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&finger);
    SDL_PushEvent(&emulated);
    EXPECT_TRUE(window.pumpEvents(Lib::input()));
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown@pad", "touchBegin@pad#0", "mouseUp@pad",
                                             "touchEnd@pad#0"}));
    EXPECT_DOUBLE_EQ(Lib::stage()->pointerX(), 256);
    EXPECT_DOUBLE_EQ(Lib::stage()->pointerY(), 384);
}

TEST_F(InputFixture, WithoutTouchSupportFingersOnlyDriveTheMouse) {
    Multitouch::overrideForTesting(false);
    auto a = plate("a", 0, 0, 100, 100);
    Lib::current()->addChild(a);
    listen(a.get(), "a", {"mouseDown", "touchBegin"});
    // Without touch support, the second finger raises nothing, since only the primary finger
    // drives the mouse.
    Lib::input().touchBegin(1, 10, 10);
    Lib::input().touchBegin(2, 20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown@a"}));
}

TEST_F(InputFixture, PressThatRemovesItsScreenStillBubblesAlongTheOriginalPath) {
    auto screen = plate("screen", 0, 0, 300, 300);
    auto button = plate("button", 10, 10, 50, 50);
    screen->addChild(button);
    Lib::current()->addChild(screen);
    // The press handler detaches the screen mid-dispatch, yet the screen and the stage still hear
    // the bubbling press.
    button->addEventListener("mouseDown", [&](Event&) { Lib::current()->removeChild(screen); });
    listen(screen.get(), "screen", {"mouseDown"});
    listen(Lib::stage(), "stage", {"mouseDown"});
    Lib::input().mouseDown(20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown@screen", "mouseDown@stage"}));
}

TEST_F(InputFixture, FramesRunEnterFrameByTheVirtualClock) {
    int frames = 0;
    int lastTimer = -1;
    auto s = make<Sprite>();  // off the stage: still hears enterFrame
    s->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        ++frames;
        lastTimer = Lib::getTimer();
    });
    // After 30 steps the virtual clock reads 1000 ms, so each step advances it by a thirtieth of a
    // second.
    Lib::step(30);
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(lastTimer, 1000);
}

// The app registers and removes its listeners by this answer, so it must hold for the run.
TEST(Multitouch, SupportIsDecidedOnceForTheRun) {
    // Each pass forces one answer, then tries to change it through decide and setInputMode;
    // supportsTouchEvents must keep the forced value.
    for (bool decided : {true, false}) {
        Multitouch::overrideForTesting(decided);
        Multitouch::decide(!decided);  // a later start-up decision changes nothing
        Multitouch::setInputMode(MultitouchInputMode::TOUCH_POINT);
        EXPECT_EQ(Multitouch::supportsTouchEvents(), decided);
    }
}

TEST_F(InputFixture, LostInputLiftsEveryFingerSoTheNextOneIsPrimaryAgain) {
    auto a = plate("a", 0, 0, 100, 100);
    Lib::current()->addChild(a);
    listen(a.get(), "a", {"mouseDown", "mouseUp", "touchEnd"});
    Lib::input().touchBegin(7, 10, 10);
    Lib::input().touchMove(7, 20, 20);
    // Releasing all fingers raises mouseUp and touchEnd for finger 7, so finger 8 becomes primary
    // again and raises a new mouseDown.
    Lib::input().releaseAllFingers();  // the lift itself never arrives
    EXPECT_EQ(Lib::input().fingersDown(), 0);
    Lib::input().touchBegin(8, 30, 30);
    EXPECT_EQ(
        log, (std::vector<std::string>{"mouseDown@a", "mouseUp@a", "touchEnd@a#0", "mouseDown@a"}));
}
