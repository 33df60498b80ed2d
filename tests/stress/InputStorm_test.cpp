// A seeded storm of pointer input over the whole app on the headless stage, once with the
// mouse and once with touch events: presses on every button of every screen while the screens
// change, drags with up to five fingers, releases inside and outside the window, fingers that
// never lift and the lifting of every finger when the window loses the input. After every
// step: one screen is shown and the stage hears only that screen; once nothing is down, no
// object is held and nothing of a drag is left registered. Saved pictures go to a temporary
// folder. At the end resident memory, after clearing the picture, is within 10 % of what it
// was after a warm-up.
//
// The seed is printed first; WAVELORN_STORM_SEED replays it (see StressSettings.h for the
// sizes).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "AppProbe.h"
#include "Memory.h"
#include "StressSettings.h"
#include "kit/base/Random.h"
#include "kit/events/PointerEvents.h"
#include "kit/io/MediaFolder.h"
#include "kit/stage/InputRouter.h"
#include "kit/stage/Lib.h"

namespace {

namespace fs = std::filesystem;
using stress::Screen;

constexpr int kMaxFingers = 5;
// Steps of the storm kept for the failure message.
constexpr size_t kHistory = 40;

class InputStorm : public shelltest::AppFixture, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        touch = GetParam();
        AppFixture::SetUp();
        folder_ = fs::temp_directory_path() /
                  ("wavelorn-storm-" + std::to_string(::getpid()) + (touch ? "-touch" : "-mouse"));
        fs::create_directories(folder_);
        kit::io::setDeviceMediaFolder(folder_.string());
    }

    void TearDown() override {
        AppFixture::TearDown();
        kit::io::setDeviceMediaFolder(std::nullopt);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // --- the storm's random choices

    double uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(rng_);
    }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(double p) { return uniform(0, 1) < p; }

    // A point on the shown screen: inside a target picked by weight, sometimes its centre.
    kit::Point aim(std::string* picked = nullptr) {
        const auto targets = stress::targetsOf(*app, screen_);
        // Now and then the target pressed least so far, so that a short storm too presses
        // every button and reaches the screens behind them.
        auto pressesOf = [this](const std::string& name) {
            const auto found = pressed_.find(name);
            return found == pressed_.end() ? 0L : found->second;
        };
        std::vector<const stress::Target*> least;
        for (const auto& t : targets) {
            const long count = pressesOf(t.name);
            if (!least.empty() && count > pressesOf(least.front()->name)) continue;
            if (!least.empty() && count < pressesOf(least.front()->name)) least.clear();
            least.push_back(&t);
        }
        const stress::Target* target = &targets.front();
        if (picked && chance(0.35)) {
            target = least[below(static_cast<int>(least.size()))];
        } else {
            double total = 0;
            for (const auto& t : targets) total += t.weight;
            double roll = uniform(0, total);
            for (const auto& t : targets) {
                if (roll < t.weight) {
                    target = &t;
                    break;
                }
                roll -= t.weight;
            }
        }
        if (picked) *picked = target->name;
        const kit::Rectangle& box = target->box;
        if (chance(0.3)) return {box.x + box.width * 0.5, box.y + box.height * 0.5};
        return {uniform(box.x, box.x + box.width), uniform(box.y, box.y + box.height)};
    }

    // Where a moving contact goes next from `from`.
    kit::Point moveFrom(kit::Point from) {
        const double roll = uniform(0, 1);
        if (roll < 0.5) return {from.x + uniform(-40, 40), from.y + uniform(-40, 40)};
        if (roll < 0.75) return aim();
        // Onto the strip, where a held object is taken back.
        if (roll < 0.9) return {uniform(0, 1024), uniform(0, 90)};
        // Beyond the window's edge: the pointer is still followed while a button is down.
        return {uniform(-80, 1104), uniform(-80, 848)};
    }

    // --- input, each call one event

    // Keeps the step for the failure message; input steps count as events, frames do not.
    void note(char kind, int64_t device, kit::Point at, bool input = true) {
        history_[steps_ % kHistory] = {steps_, events_, kind, device, at};
        ++steps_;
        if (input) ++events_;
    }

    void fingerDown() {
        if (static_cast<int>(fingers_.size() + lost_.size()) >= kMaxFingers) return fingerUp();
        // Only the first finger down presses buttons (it also acts as the mouse): the
        // presses of the others do not count as presses of what they land on.
        const bool primary = kit::Lib::input().fingersDown() == 0;
        std::string name;
        const kit::Point at = aim(primary ? &name : nullptr);
        if (primary) ++pressed_[name];
        const int64_t id = nextFinger_++;
        fingers_[id] = at;
        note('B', id, at);
        kit::Lib::input().touchBegin(id, at.x, at.y);
    }

    void fingerMoves() {
        if (fingers_.empty()) return fingerDown();
        auto it = std::next(fingers_.begin(), below(static_cast<int>(fingers_.size())));
        for (int n = 1 + below(12); n > 0 && !failed_; --n) {
            it->second = moveFrom(it->second);
            note('M', it->first, it->second);
            kit::Lib::input().touchMove(it->first, it->second.x, it->second.y);
            check();
        }
    }

    void fingerUp() {
        if (fingers_.empty()) return;
        auto it = std::next(fingers_.begin(), below(static_cast<int>(fingers_.size())));
        const int64_t id = it->first;
        const kit::Point at = chance(0.1) ? moveFrom(it->second) : it->second;
        fingers_.erase(it);
        note('E', id, at);
        kit::Lib::input().touchEnd(id, at.x, at.y);
    }

    // A finger whose lift never arrives: it stays down until the window loses the input.
    void fingerLost() {
        if (fingers_.empty()) return;
        auto it = std::next(fingers_.begin(), below(static_cast<int>(fingers_.size())));
        lost_.insert(it->first);
        fingers_.erase(it);
    }

    void inputLost() {
        fingers_.clear();
        lost_.clear();
        note('R', 0, {});
        kit::Lib::input().releaseAllFingers();
    }

    void mousePress() {
        if (mouseDown_) return mouseRelease();
        std::string name;
        mouse_ = aim(&name);
        ++pressed_[name];
        mouseDown_ = true;
        mouseLost_ = false;
        note('d', -1, mouse_);
        kit::Lib::input().mouseDown(mouse_.x, mouse_.y);
    }

    void mouseMoves() {
        for (int n = 1 + below(12); n > 0 && !failed_; --n) {
            mouse_ = moveFrom(mouse_);
            if (!mouseDown_ && !mouseLost_) {
                // Without a button down the window reports nothing beyond its edges.
                mouse_.x = std::clamp(mouse_.x, 0.0, 1023.0);
                mouse_.y = std::clamp(mouse_.y, 0.0, 767.0);
            }
            note('m', -1, mouse_);
            kit::Lib::input().mouseMove(mouse_.x, mouse_.y);
            check();
        }
    }

    void mouseRelease() {
        if (!mouseDown_ && !mouseLost_) return mousePress();
        if (chance(0.1)) mouse_ = moveFrom(mouse_);
        mouseDown_ = false;
        mouseLost_ = false;
        note('u', -1, mouse_);
        kit::Lib::input().mouseUp(mouse_.x, mouse_.y);
    }

    // The button's release never arrives (the window lost the input while it was down).
    void mouseReleaseLost() {
        if (!mouseDown_) return;
        mouseDown_ = false;
        mouseLost_ = true;
    }

    void frames() {
        if (chance(0.03)) {
            runFor(200 + below(3800));
        } else {
            step(1 + below(2));
        }
        note('F', 0, {}, false);
        checkSave();
    }

    // One step of the storm, chosen by weight; touch mode mostly uses fingers, mouse mode the
    // mouse, and each now and then uses the other (a mouse beside a touch screen, a touch
    // screen whose touches come as the mouse).
    void stormStep() {
        const bool fingers = touch ? !chance(0.08) : chance(0.08);
        const double roll = uniform(0, 100);
        if (roll < 22) {
            fingers ? fingerDown() : mousePress();
        } else if (roll < 62) {
            fingers ? fingerMoves() : mouseMoves();
        } else if (roll < 80) {
            fingers ? fingerUp() : mouseRelease();
        } else if (roll < 81) {
            fingers ? fingerLost() : mouseReleaseLost();
        } else if (roll < 82) {
            inputLost();
        } else {
            frames();
        }
        check();
    }

    // --- checks

    bool quiet() const {
        return fingers_.empty() && lost_.empty() && !mouseDown_ && !mouseLost_ &&
               kit::Lib::input().fingersDown() == 0;
    }

    std::string context() const {
        std::ostringstream out;
        out << stress::replayHint(seed_, size_, touch) << "\nat input event " << events_
            << " on the " << stress::screenName(screen_) << " screen; the last steps:\n";
        out << "(B/M/E finger down, move, lift; d/m/u mouse; R every finger lifted; F frames)\n";
        const size_t first = steps_ > kHistory ? steps_ - kHistory : 0;
        for (size_t i = first; i < steps_; ++i) {
            const Step& s = history_[i % kHistory];
            if (s.step != i) continue;
            out << "  event " << s.event << " " << s.kind << " " << s.device << " (" << s.at.x
                << ", " << s.at.y << ")\n";
        }
        return out.str();
    }

    void fail(const std::string& what) {
        if (failed_) return;
        failed_ = true;
        ADD_FAILURE() << what << "\n" << context();
    }

    void check() {
        if (failed_) return;
        const Screen now = stress::shownScreen(*app);
        if (now == Screen::Several || now == Screen::None)
            return fail(std::string("screens shown: ") + stress::screenName(now));
        if (now != screen_) leftScreen(screen_, now);
        const auto stray = stress::strayStageListeners(stress::screenObject(*app, now));
        if (!stray.empty()) return fail("the stage hears more than the shown screen: " + stray[0]);
        if (quiet()) checkQuiet();
    }

    void leftScreen(Screen from, Screen to) {
        ++switches_;
        ++visits_[to];
        screen_ = to;
        if (from != Screen::Scene) return;
        const auto& scene = *app->scene;
        if (!scene.touchHash.empty()) return fail("the scene left with objects held");
        if (scene.sceneContainer->numChildren() != 1)
            return fail("the scene left with objects in the picture");
        if (scene.sceneContainer->hasEventListener(kit::MouseEvent::MOUSE_DOWN))
            return fail("the scene left and still hears presses on its picture");
    }

    // Nothing is down: nothing is held, and of the stage's listeners only the shown screen's
    // resting ones remain.
    void checkQuiet() {
        std::vector<std::string> expected;
        if (screen_ == Screen::Scene) {
            const auto& scene = *app->scene;
            if (!scene.touchHash.empty()) return fail("an object is held with nothing down");
            for (int i = 1; i < scene.sceneContainer->numChildren(); ++i) {
                auto object = std::dynamic_pointer_cast<wavelorn::StageObject>(
                    scene.sceneContainer->getChildAt(i));
                if (object && object->pickedUp)
                    return fail("an object stays lifted after every release");
            }
            expected = {kit::Event::RESIZE};
            if (!stress::menuOpen(scene)) {
                if (touch) {
                    expected.push_back(kit::TouchEvent::TOUCH_BEGIN);
                } else {
                    expected.push_back(kit::MouseEvent::MOUSE_MOVE);
                    expected.push_back(kit::MouseEvent::MOUSE_UP);
                }
            }
        } else if (screen_ == Screen::Promotion) {
            if (app->promoScreen->scrollContainer->isDragging)
                return fail("the scroller drags with nothing down");
            expected = {kit::Event::ENTER_FRAME, kit::MouseEvent::MOUSE_UP};
        }
        std::sort(expected.begin(), expected.end());
        const auto types = stress::stageListenerTypes();
        if (types != expected) {
            std::string listed;
            for (const auto& t : types) listed += " " + t;
            fail("with nothing down the stage hears:" + listed);
        }
    }

    void checkSave() {
        const auto& saved = app->scene->lastSave;
        if (!saved || !saved->ok() || saved->value() == lastSaved_) return;
        lastSaved_ = saved->value();
        ++saves_;
        const fs::path written(lastSaved_);
        if (written.parent_path() != folder_)
            return fail("a picture was saved outside the test's folder: " + lastSaved_);
        std::error_code ignored;
        fs::remove(written, ignored);
    }

    // --- bringing the app to one resting state: the scene, its picture cleared

    void tapAt(kit::Point at) {
        if (touch) {
            kit::Lib::input().touchBegin(nextFinger_, at.x, at.y);
            kit::Lib::input().touchEnd(nextFinger_++, at.x, at.y);
        } else {
            kit::Lib::input().mouseDown(at.x, at.y);
            kit::Lib::input().mouseUp(at.x, at.y);
        }
        check();
    }

    void settleInScene() {
        inputLost();
        if (mouseDown_ || mouseLost_) mouseRelease();
        check();
        for (int i = 0; i < 8 && !failed_; ++i) {
            runFor(1500);
            check();
            if (screen_ == Screen::Splash) continue;
            if (screen_ == Screen::Promotion) {
                tapAt(centreOf(*app->promoScreen->backButt));
            } else if (screen_ == Screen::Home) {
                tapAt(centreOf(*app->homeScreen->mainMenu));
            } else if (screen_ == Screen::Scene) {
                if (!stress::menuOpen(*app->scene)) tapAt(centreOf(*app->scene->menuButt));
                runFor(600);
                tapAt(centreOf(*app->scene->clearButt));
                runFor(1500);
                check();
                return;
            }
        }
        fail("the storm could not bring the app back to its picture");
    }

    struct Step {
        size_t step = ~size_t(0);
        size_t event = 0;
        char kind = 0;
        int64_t device = 0;
        kit::Point at;
    };

    std::mt19937_64 rng_;
    uint64_t seed_ = 0;
    long size_ = 0;
    size_t events_ = 0;
    size_t steps_ = 0;
    bool failed_ = false;
    Screen screen_ = Screen::Splash;
    std::array<Step, kHistory> history_{};
    std::map<int64_t, kit::Point> fingers_;
    std::set<int64_t> lost_;
    int64_t nextFinger_ = 1;
    bool mouseDown_ = false;
    bool mouseLost_ = false;
    kit::Point mouse_{512, 384};
    std::map<std::string, long> pressed_;
    std::map<Screen, long> visits_;
    long switches_ = 0;
    long saves_ = 0;
    std::string lastSaved_;
    fs::path folder_;
};

TEST_P(InputStorm, EveryScreenHoldsUpAndReturnsItsMemory) {
    seed_ = stress::stormSeed();
    size_ = stress::sizeSetting("WAVELORN_STORM_EVENTS", 15000, 500000);
    std::printf("input storm, %s: seed %llu, %ld events\n%s\n", touch ? "touch" : "mouse",
                static_cast<unsigned long long>(seed_), size_,
                stress::replayHint(seed_, size_, touch).c_str());
    std::fflush(stdout);
    rng_.seed(seed_);
    kit::Math::seedRandom(seed_);
    ASSERT_EQ(kit::io::mediaFolder().value(), folder_.string() + "/");

    start();
    check();
    const auto began = std::chrono::steady_clock::now();
    // The warm-up: every screen seen, a picture saved and a tenth of the storm, so that
    // first-use caches (assets, sounds, the audio device, the encoder threads' heaps) are
    // filled before the memory is measured.
    const size_t warmUp = static_cast<size_t>(size_) / 10;
    while (!failed_ && (events_ < warmUp || visits_.size() < 3 || saves_ == 0)) {
        stormStep();
        if (events_ > static_cast<size_t>(size_)) break;
    }
    settleInScene();
    const stress::MemoryFigures before = stress::measureMemory();
    while (!failed_ && events_ < static_cast<size_t>(size_)) stormStep();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    settleInScene();
    const stress::MemoryFigures after = stress::measureMemory();
    if (failed_) return;

    std::printf("%zu events in %.1f s (%.0f per second), %ld screen switches, %ld saves\n", events_,
                seconds, events_ / seconds, switches_, saves_);
    std::printf("memory after the warm-up: %s; at the end: %s\n", stress::describe(before).c_str(),
                stress::describe(after).c_str());
    for (const auto& [name, count] : pressed_) std::printf("  %-22s %ld\n", name.c_str(), count);
    for (const auto& [screen, count] : visits_)
        std::printf("  shown: %-10s %ld times\n", stress::screenName(screen), count);

    SCOPED_TRACE(stress::replayHint(seed_, size_, touch));
    EXPECT_LE(stress::growth(before.residentBytes, after.residentBytes), 0.10)
        << stress::describe(before) << " -> " << stress::describe(after);
    // Every button of every screen was pressed (a short storm may miss one: in touch mode
    // only the first finger down presses buttons).
    if (size_ >= 50000) {
        for (const auto& name : stress::everyTargetName())
            EXPECT_GT(pressed_[name], 0) << "never pressed: " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Pointer, InputStorm, ::testing::Bool(), shelltest::pointerName);

}  // namespace
