/*
 * Checks how Menu lays out, centres, plays and removes its buttons, using images the fixture
 * writes to disk at known sizes. shownMenu builds a Menu from item configs and adds it to the
 * root, so its buttons sit inside the menu's single container child. item reads a button back from
 * that container by index. The fixture clears the SoundManager singleton's sound and channel
 * before each test, so a non-null channel afterwards shows that a button press started a sound.
 */
#include "shell/Menu.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "foundation/Assets.h"
#include "foundation/SoundManager.h"
#include "kit/stage/Lib.h"
#include "shell/MenuItem.h"

namespace {

using wavelorn::Corvane_Event;
using wavelorn::Menu;
using wavelorn::MenuItem;
using wavelorn::MenuItemConfig;
using wavelorn::SoundManager;

const std::string kPlay = "assets/images/ui_Play.png";
const std::string kPop = "assets/sounds/pop.wav";
const std::string kTall = "assets/images/ui_Icon_Menu.png";
const std::string kShort = "assets/images/ui_Icon_BG.png";

class MenuTest : public shelltest::ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Two images of known height (100 and 80) make the stacking offsets in the tests
        // traceable.
        writeImage(kTall, 50, 100);
        writeImage(kShort, 40, 80);
        // The SoundManager is a process-wide singleton; without this reset a channel left by an
        // earlier test would satisfy every sound check.
        sounds()->sound = nullptr;
        sounds()->soundChannel = nullptr;
    }
    static SoundManager* sounds() { return SoundManager::getInstance(); }

    std::shared_ptr<Menu> shownMenu(const std::vector<MenuItemConfig>& items) {
        auto menu = kit::make<Menu>();
        menu->addMenuItems(items);
        kit::Lib::current()->addChild(menu);
        return menu;
    }
    static MenuItem* item(const Menu& menu, int index) {
        // Buttons are children of the menu's container, not of the menu itself, so indices count
        // only buttons.
        return dynamic_cast<MenuItem*>(menu.container->getChildAt(index).get());
    }
};

// Trace: the first button (height 100) sits at y 0, and the second at 100 + 10 = 110. yPos then
// reaches 110 + 80 + 10 = 200, while the visible height stops at the last button's bottom edge,
// 110 + 80 = 190.
TEST_F(MenuTest, StacksButtonsDownwardWithTheirSpacing) {
    auto menu = shownMenu({{kTall, kPop, "a"}, {kShort, kPop, "b"}});
    ASSERT_EQ(menu->numChildren(), 1);
    ASSERT_EQ(menu->container->numChildren(), 2);
    EXPECT_EQ(item(*menu, 0)->y(), 0);
    EXPECT_EQ(item(*menu, 1)->y(), 110);
    EXPECT_EQ(item(*menu, 1)->x(), 0);
    EXPECT_EQ(menu->yPos, 200);
    EXPECT_EQ(menu->height(), 190);
}

TEST_F(MenuTest, PlayButtonPassesTheSameEventOnBeforeItsSound) {
    // A single play button stays at the origin, and yPos advances by its height plus the same
    // 10-pixel spacing.
    auto menu = shownMenu({{kPlay, kPop, "Start Game"}});
    EXPECT_EQ(item(*menu, 0)->x(), 0);
    EXPECT_EQ(item(*menu, 0)->y(), 0);
    EXPECT_EQ(menu->yPos, 112 + 10);

    std::vector<const kit::Event*> heard;
    bool soundBeforeEvent = true;
    item(*menu, 0)->addEventListener("Start Game", [&](kit::Event& e) { heard.push_back(&e); });
    menu->addEventListener("Start Game", [&](kit::Event& e) {
        heard.push_back(&e);
        // Records whether a sound was already playing when the menu heard the event; the
        // expectation below is that it was not.
        soundBeforeEvent = sounds()->soundChannel != nullptr;
        EXPECT_NE(dynamic_cast<Corvane_Event*>(&e), nullptr);
        EXPECT_EQ(e.target(), menu.get());
    });
    press(20, 20);
    ASSERT_EQ(heard.size(), 2u);
    // The button's listener and the menu's listener must receive the very same event object, not a
    // copy.
    EXPECT_EQ(heard[0], heard[1]);
    EXPECT_FALSE(soundBeforeEvent);
    EXPECT_TRUE(sounds()->soundChannel);
}

// An empty soundPath means the record names no sound, and an empty mouseDown means it names no
// event.
struct PressCase {
    const char* name;
    std::string soundPath;
    std::string mouseDown;
    bool event;
    bool sound;
};

void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuPress : public MenuTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(MenuPress, PlaysAndDispatchesOnlyWhatTheRecordNames) {
    const PressCase& c = GetParam();
    auto menu = shownMenu({{kPlay, c.soundPath, c.mouseDown}});
    int events = 0;
    // Only "Go" is listened for, so the records whose mouseDown is empty must produce no count.
    menu->addEventListener("Go", [&](kit::Event&) { ++events; });
    press(20, 20);
    EXPECT_EQ(events, c.event ? 1 : 0);
    EXPECT_EQ(sounds()->soundChannel != nullptr, c.sound);
}

INSTANTIATE_TEST_SUITE_P(Records, MenuPress,
                         ::testing::Values(PressCase{"Both", kPop, "Go", true, true},
                                           PressCase{"NoEvent", kPop, "", false, true},
                                           PressCase{"NoSound", "", "Go", true, false},
                                           PressCase{"Neither", "", "", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, CentresByItsCurrentWidth) {
    auto play = shownMenu({{kPlay, kPop, "Go"}});
    play->center();
    // Centring uses the current scaled width: (1024 - 178) * 0.5 = 423. With both scales at 0 the
    // width is 0, so x becomes 512.
    EXPECT_EQ(play->x(), (1024 - 178) * 0.5);
    play->setScaleX(0);
    play->setScaleY(0);
    play->center();
    EXPECT_EQ(play->x(), 512);

    auto empty = shownMenu({});
    ASSERT_TRUE(empty->container);
    EXPECT_EQ(empty->container->numChildren(), 0);
    // Even with no items the menu still creates its container as its only child, and centres as a
    // zero-width object at 512.
    EXPECT_EQ(empty->getChildAt(0), empty->container);
    empty->center();
    EXPECT_EQ(empty->x(), 512);
}

TEST_F(MenuTest, RemovingButtonsLeavesTheSharedImageToOtherButtons) {
    // Two buttons share the play image, so the asset cache hands both the same BitmapData.
    auto menu = shownMenu({{kPlay, kPop, "a"}, {kPlay, kPop, "b"}, {kTall, kPop, "c"}});
    auto shared = wavelorn::Assets::getBitmapData(kPlay);
    ASSERT_TRUE(shared);
    std::vector<std::shared_ptr<MenuItem>> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(std::dynamic_pointer_cast<MenuItem>(menu->container->getChildAt(i)));

    menu->removeMenuItems();
    EXPECT_EQ(menu->numChildren(), 0);
    EXPECT_EQ(menu->container->numChildren(), 0);
    for (const auto& destroyed : items) {
        // Removal drops each button's bitmap and detaches the button, leaving it with zero width.
        EXPECT_FALSE(destroyed->bmp);
        EXPECT_FALSE(destroyed->parent());
        EXPECT_EQ(destroyed->width(), 0);  // shows nothing any more
    }
    // The shared bitmap data stays alive for later buttons; a new MenuItem for the same path
    // reuses that exact object at full width 178.
    EXPECT_TRUE(shared->hasPixels());
    MenuItem later({kPlay, kPop, "d"});
    EXPECT_EQ(later.bmp->bitmapData(), shared);
    EXPECT_EQ(later.width(), 178);
}

}  // namespace
