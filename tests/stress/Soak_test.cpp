// A long session of the whole app on the headless stage: objects taken from the strip one
// after another (in touch mode two fingers at once now and then), dragged into the picture,
// then dragged back onto the strip or left there until the picture is cleared, the strip
// scrolled, and the screens switched in between (scene, home, cross-promotion, home, scene).
// After every clearing the bitmap cache and the sprite-sheet counts are back to their values
// at the start, and at the end so is resident memory (within 10 %).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "AppFixture.h"
#include "AppProbe.h"
#include "Memory.h"
#include "StressSettings.h"
#include "foundation/AppSettings.h"
#include "foundation/GraphicManager.h"
#include "kit/base/Random.h"
#include "kit/stage/InputRouter.h"
#include "kit/stage/Lib.h"

namespace {

using stress::Screen;

// What the soak compares with its start: the bitmap cache and the per-sheet counts (a sheet
// whose count is back at 0 counts as absent).
struct Counts {
    size_t cached = 0;
    int sheets = 0;
    std::map<std::string, int> spriteCount;
    std::map<std::string, int> animCache;

    static Counts now() {
        Counts c;
        auto* cache = wavelorn::GraphicManager::getInstance();
        auto* settings = wavelorn::AppSettings::getInstance();
        c.cached = cache->loadGraphicCache.size();
        c.sheets = cache->getnumLoadedSpritesheets();
        for (const auto& [name, n] : settings->spriteCount)
            if (n != 0) c.spriteCount[name] = n;
        for (const auto& [name, n] : settings->animCache)
            if (n != 0) c.animCache[name] = n;
        return c;
    }
    bool operator==(const Counts&) const = default;

    std::string text() const {
        std::string out = std::to_string(cached) + " cached, " + std::to_string(sheets) +
                          " sheet images, sprite counts {";
        for (const auto& [name, n] : spriteCount) out += " " + name + ":" + std::to_string(n);
        out += " }, animation counts {";
        for (const auto& [name, n] : animCache) out += " " + name + ":" + std::to_string(n);
        return out + " }";
    }
};

class Soak : public shelltest::AppFixture, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        touch = GetParam();
        AppFixture::SetUp();
    }

    double uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(rng_);
    }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    wavelorn::Scene& scene() { return *app->scene; }
    int placed() { return scene().sceneContainer->numChildren() - 1; }

    void down(int finger, kit::Point at) {
        if (touch)
            kit::Lib::input().touchBegin(finger, at.x, at.y);
        else
            kit::Lib::input().mouseDown(at.x, at.y);
    }
    void moveTo(int finger, kit::Point at) {
        if (touch)
            kit::Lib::input().touchMove(finger, at.x, at.y);
        else
            kit::Lib::input().mouseMove(at.x, at.y);
    }
    void up(int finger, kit::Point at) {
        if (touch)
            kit::Lib::input().touchEnd(finger, at.x, at.y);
        else
            kit::Lib::input().mouseUp(at.x, at.y);
    }

    // Drags each finger from its start to its end in a few steps, a frame after each.
    void drag(const std::vector<std::pair<kit::Point, kit::Point>>& paths) {
        for (size_t f = 0; f < paths.size(); ++f) down(int(f) + 1, paths[f].first);
        step();
        const int steps = 3 + below(4);
        for (int s = 1; s <= steps; ++s) {
            for (size_t f = 0; f < paths.size(); ++f) {
                const auto [from, to] = paths[f];
                const double k = double(s) / steps;
                moveTo(int(f) + 1, {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
            }
            step();
        }
        for (size_t f = 0; f < paths.size(); ++f) up(int(f) + 1, paths[f].second);
        step();
    }

    static bool isInside(const kit::DisplayObject* object, const kit::DisplayObject* ancestor) {
        for (; object; object = object->parent())
            if (object == ancestor) return true;
        return false;
    }

    // The tiles wholly between the strip's arrows that a press reaches.
    std::vector<kit::Point> visibleTiles() {
        const auto& row = *scene().toolbar->objectsScroller;
        const double left = row.arrowLeft->boundsIn(nullptr).x + row.arrowLeft->width();
        const double right = row.arrowRight->boundsIn(nullptr).x;
        std::vector<kit::Point> centres;
        for (const auto& tile : scene().toolbar->objects) {
            const kit::Rectangle box = tile->boundsIn(nullptr);
            const kit::Point centre{box.x + box.width * 0.5, box.y + box.height * 0.5};
            if (box.x < left || box.x + box.width > right) continue;
            // A placed object that reaches over the strip takes the press instead.
            if (!isInside(kit::Lib::input().targetAt(centre.x, centre.y), tile.get())) continue;
            centres.push_back(centre);
        }
        return centres;
    }

    void scrollStrip() {
        const auto& row = *scene().toolbar->objectsScroller;
        const auto& arrow = below(2) ? row.arrowRight : row.arrowLeft;
        const kit::Point at = centreOf(*arrow);
        down(1, at);
        step(1 + below(30));
        up(1, at);
        step();
    }

    // A point of the picture where `object` shows a pixel on top of everything else, in the
    // lower half of the object: dragged up to the strip from there, the object's middle
    // passes the strip's edge.
    std::optional<kit::Point> grabPoint(const wavelorn::StageObject& object) {
        const kit::Rectangle box = object.boundsIn(nullptr);
        const double middle = box.y + box.height * 0.5;
        for (int i = 0; i < 60; ++i) {
            const kit::Point p = i == 0 ? kit::Point{box.x + box.width * 0.5, middle}
                                        : kit::Point{uniform(box.x, box.x + box.width),
                                                     uniform(middle, box.y + box.height)};
            if (p.x < 0 || p.y < 100 || p.x >= 1024 || p.y >= 768) continue;
            if (scene().getHighestStageObject(p).get() == &object) return p;
        }
        return std::nullopt;
    }

    // Clear of the buttons in the picture's lower corners, for an object of common size.
    kit::Point somewhereInThePicture() { return {uniform(150, 700), uniform(240, 520)}; }

    // Takes one object (or two at once with two fingers) from the strip into the picture; half
    // of them are dragged back onto the strip at once, which takes them away.
    void takeObjects() {
        auto tiles = visibleTiles();
        if (tiles.empty()) return clearPicture();
        const int count = touch && below(4) == 0 ? 2 : 1;
        std::vector<std::pair<kit::Point, kit::Point>> paths;
        for (int i = 0; i < count; ++i) {
            const kit::Point drop = somewhereInThePicture();
            paths.push_back({tiles[below(int(tiles.size()))], {drop.x + i * 200, drop.y}});
        }
        const int before = placed();
        drag(paths);
        ASSERT_EQ(placed(), before + count) << "objects taken from the strip stay in the picture";
        taken_ += count;
        if (below(2) == 0) {
            auto object = std::dynamic_pointer_cast<wavelorn::StageObject>(
                scene().sceneContainer->getChildAt(scene().sceneContainer->numChildren() - 1));
            ASSERT_NE(object, nullptr);
            const auto at = grabPoint(*object);
            if (!at) return;
            drag({{*at, {at->x, 30}}});
            // One whose middle stays below the strip's edge (a tall one held low) is put
            // down again, and goes with the next clearing.
            ASSERT_LE(placed(), before + count);
            if (placed() == before + count - 1) ++droppedOnStrip_;
        }
    }

    // A point of the object that a press reaches (a placed object may lie over part of it).
    static kit::Point reachablePoint(const kit::DisplayObject& object) {
        const kit::Rectangle box = object.boundsIn(nullptr);
        for (int row = 1; row < 6; ++row)
            for (int column = 1; column < 6; ++column) {
                const kit::Point p{box.x + box.width * column / 6, box.y + box.height * row / 6};
                if (isInside(kit::Lib::input().targetAt(p.x, p.y), &object)) return p;
            }
        return centreOf(object);
    }

    void openMenu() {
        tap(reachablePoint(*scene().menuButt));
        runFor(600);
        ASSERT_TRUE(stress::menuOpen(scene())) << "the menu opens";
    }

    // Clears the picture through the menu; the counts are back to their starting values.
    void clearPicture() {
        openMenu();
        tap(centreOf(*scene().clearButt));
        runFor(400);
        ASSERT_EQ(placed(), 0);
        ++clears_;
        if (checkCounts_) {
            ASSERT_EQ(Counts::now(), start_)
                << "after clearing " << clears_ << " times:\n  now   " << Counts::now().text()
                << "\n  start " << start_.text();
        }
    }

    // Scene -> home -> cross-promotion -> home -> scene: four switches.
    void switchScreens() {
        openMenu();
        tap(centreOf(*scene().backButt));
        ASSERT_EQ(stress::shownScreen(*app), Screen::Home);
        EXPECT_TRUE(stress::strayStageListeners(app->homeScreen.get()).empty());
        step(2);
        tap(centreOf(*app->homeScreen->crossPromoButt));
        ASSERT_EQ(stress::shownScreen(*app), Screen::Promotion);
        step(2);
        tap(centreOf(*app->promoScreen->backButt));
        ASSERT_EQ(stress::shownScreen(*app), Screen::Home);
        EXPECT_TRUE(stress::strayStageListeners(app->homeScreen.get()).empty());
        step(2);
        tap(centreOf(*app->homeScreen->mainMenu));
        ASSERT_EQ(stress::shownScreen(*app), Screen::Scene);
        step(2);
        switches_ += 4;
        if (checkCounts_) {
            ASSERT_EQ(Counts::now(), start_) << "after " << switches_ << " switches";
        }
    }

    // `objects` objects and `switches` switches, interleaved.
    void session(long objects, long switches) {
        const long rounds = std::max(1L, switches / 4);
        const long objectsPerRound = std::max(1L, objects / rounds);
        long switchesDone = 0;
        int batch = 1 + below(30);
        for (long i = 0; i < objects && !HasFatalFailure(); ++i) {
            if (i % 25 == 24) scrollStrip();
            takeObjects();
            if (placed() >= batch) {
                clearPicture();
                batch = 1 + below(30);
            }
            if (i % objectsPerRound == objectsPerRound - 1 && switchesDone < switches) {
                switchScreens();
                switchesDone += 4;
            }
            // The idle animations and their timers run between the child's moves.
            if (below(8) == 0) runFor(300 + below(2500));
        }
        while (switchesDone < switches && !HasFatalFailure()) {
            switchScreens();
            switchesDone += 4;
        }
        if (!HasFatalFailure()) clearPicture();
    }

    std::mt19937_64 rng_;
    Counts start_;
    bool checkCounts_ = false;
    long taken_ = 0;
    long droppedOnStrip_ = 0;
    long clears_ = 0;
    long switches_ = 0;
};

TEST_P(Soak, CacheCountsAndMemoryComeBack) {
    const uint64_t seed = stress::stormSeed();
    const long objects = stress::sizeSetting("WAVELORN_SOAK_OBJECTS", 200, 10000);
    const long switches = stress::sizeSetting("WAVELORN_SOAK_SWITCHES", 24, 1000);
    std::printf("soak, %s: seed %llu, %ld objects, %ld switches\n", touch ? "touch" : "mouse",
                static_cast<unsigned long long>(seed), objects, switches);
    std::fflush(stdout);
    SCOPED_TRACE("WAVELORN_STORM_SEED=" + std::to_string(seed));
    rng_.seed(seed);
    kit::Math::seedRandom(seed);

    start();
    passSplash();
    runFor(3600);
    tap(centreOf(*app->homeScreen->mainMenu));
    ASSERT_EQ(stress::shownScreen(*app), Screen::Scene);
    runFor(1000);
    // A warm-up of a tenth, so that first-use caches are filled before memory is measured.
    session(objects / 10, 8);
    ASSERT_FALSE(HasFatalFailure());
    start_ = Counts::now();
    checkCounts_ = true;
    const stress::MemoryFigures before = stress::measureMemory();
    const auto began = std::chrono::steady_clock::now();

    session(objects, switches);
    ASSERT_FALSE(HasFatalFailure());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const stress::MemoryFigures after = stress::measureMemory();
    std::printf(
        "%ld objects taken (%ld dropped back on the strip), %ld clearings, %ld switches "
        "in %.1f s\n",
        taken_, droppedOnStrip_, clears_, switches_, seconds);
    std::printf("counts at the start: %s\nat the end: %s\n", start_.text().c_str(),
                Counts::now().text().c_str());
    std::printf("memory after the warm-up: %s; at the end: %s\n", stress::describe(before).c_str(),
                stress::describe(after).c_str());

    EXPECT_GE(taken_, objects);
    EXPECT_EQ(Counts::now(), start_);
    EXPECT_LE(stress::growth(before.residentBytes, after.residentBytes), 0.10)
        << stress::describe(before) << " -> " << stress::describe(after);
}

INSTANTIATE_TEST_SUITE_P(Pointer, Soak, ::testing::Bool(), shelltest::pointerName);

}  // namespace
