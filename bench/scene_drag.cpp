// One finger dragging one object across the scene editor while 20 placed objects sit in the
// picture, frame by frame (the finger's move, the frame's work and the frame's composition),
// beside a full repaint of the same scene and the kit's copy of one whole frame. The drag frame
// is reported as its median and its worst, and its composition alone as its median; the last
// lines print them as shares of a full frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/AppSettings.h"
#include "foundation/Assets.h"
#include "foundation/Catalog.h"
#include "kit/render/FrameComposer.h"
#include "kit/stage/InputRouter.h"
#include "kit/stage/Lib.h"
#include "kit/stage/Multitouch.h"
#include "scene/Scene.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kPlaced = 20;

// Where the finger puts object i down: a grid of 5 by 4 over the picture.
kit::Point placedAt(int i) {
    return {90.0 + (i % 5) * 200, 200.0 + (i / 5) * 140};
}

// The scene as the main class shows it, with 20 objects from the strip put down across the
// picture and their first plays over.
struct BusyScene {
    BusyScene() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        kit::Multitouch::overrideForTesting(true);
        kit::Lib::createHeadless(kWidth, kHeight);
        wavelorn::Assets::setAssetRoot(WAVELORN_RUNTIME_DIR);
        scene = kit::make<wavelorn::Scene>();
        scene->addBackgrounds(wavelorn::Catalog::backgrounds());
        scene->addObjects(wavelorn::Catalog::objects());
        scene->setSize(kWidth, kHeight);
        kit::Lib::current()->addChild(scene);
        auto& input = kit::Lib::input();
        const auto& tiles = scene->toolbar->objects;
        for (int i = 0; i < kPlaced; ++i) {
            // The tiles that show on the strip at rest, in turn.
            const auto& tile = tiles[i % 11];
            const kit::Point from =
                tile->localToGlobal({tile->width() * 0.5, tile->height() * 0.5});
            const kit::Point to = placedAt(i);
            input.touchBegin(1, from.x, from.y);
            input.touchMove(1, to.x, to.y);
            input.touchEnd(1, to.x, to.y);
        }
        for (int i = 0; i < 30 * 6; ++i) kit::Lib::step();
        composer.compose(*kit::Lib::stage());
    }
    ~BusyScene() {
        kit::Lib::current()->removeChild(scene);
        scene.reset();
        kit::Lib::shutdown();
    }

    std::shared_ptr<wavelorn::Scene> scene;
    kit::FrameComposer composer{kWidth, kHeight};
};

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Figures kept for the closing lines.
std::map<std::string, double>& figures() {
    static std::map<std::string, double> f;
    return f;
}

void FrameCopy(benchmark::State& state) {
    std::vector<uint8_t> from(kWidth * kHeight * 4, 1), to(kWidth * kHeight * 4);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FrameCopy)->Unit(benchmark::kMicrosecond);

void FullFrame(benchmark::State& state) {
    BusyScene busy;
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        busy.composer.invalidateAll();
        benchmark::DoNotOptimize(busy.composer.compose(*kit::Lib::stage()));
        times.push_back(microseconds(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    figures()["full_median"] = times[times.size() / 2];
    state.counters["median_us"] = times[times.size() / 2];
}
BENCHMARK(FullFrame)->Unit(benchmark::kMicrosecond);

// The finger goes to and fro across the picture: each iteration is one frame with one move.
void DragFrame(benchmark::State& state) {
    BusyScene busy;
    auto& input = kit::Lib::input();
    // A spot where an object shows a pixel.
    kit::Point start(-1, -1);
    for (int i = 0; i < kPlaced && start.x < 0; ++i) {
        const kit::Point spot = placedAt(i);
        if (busy.scene->getHighestStageObject(spot)) start = spot;
    }
    input.touchBegin(1, start.x, start.y);
    if (busy.scene->touchHash.empty()) {
        state.SkipWithError("no object under the finger");
        return;
    }
    std::vector<double> times, composing, moving;
    int frame = 0;
    for (auto _ : state) {
        const double t = frame++ * 0.05;
        const double x = 512 + 420 * std::sin(t);
        const double y = 420 + 250 * std::sin(t * 0.7);
        const auto begin = Clock::now();
        input.touchMove(1, x, y);
        const auto moved = Clock::now();
        kit::Lib::step();
        const auto composed = Clock::now();
        benchmark::DoNotOptimize(busy.composer.compose(*kit::Lib::stage()));
        const auto end = Clock::now();
        times.push_back(microseconds(end - begin));
        composing.push_back(microseconds(end - composed));
        moving.push_back(microseconds(moved - begin));
    }
    input.touchEnd(1, 512, 420);
    std::sort(times.begin(), times.end());
    figures()["drag_median"] = times[times.size() / 2];
    figures()["drag_worst"] = times.back();
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["worst_us"] = times.back();
    // The composition's share alone: the rest is the app's frame (animations, sounds).
    std::sort(composing.begin(), composing.end());
    figures()["compose_median"] = composing[composing.size() / 2];
    state.counters["compose_median_us"] = composing[composing.size() / 2];
    // The finger's move alone: the input's routing and the scene's move handler.
    std::sort(moving.begin(), moving.end());
    state.counters["move_median_us"] = moving[moving.size() / 2];
}
BENCHMARK(DragFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& f = figures();
    if (f.count("full_median") && f.count("drag_median")) {
        const double full = f.at("full_median");
        std::printf(
            "drag frame median / full frame: %.0f us / %.0f us = %.2f (target 0.25 or less)\n",
            f.at("drag_median"), full, f.at("drag_median") / full);
        std::printf("drag frame worst / full frame: %.0f us / %.0f us = %.2f\n", f.at("drag_worst"),
                    full, f.at("drag_worst") / full);
        std::printf("drag frame's composition median / full frame: %.0f us / %.0f us = %.2f\n",
                    f.at("compose_median"), full, f.at("compose_median") / full);
    }
    return 0;
}
