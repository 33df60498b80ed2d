// Cost of composing the scene editor's picture with every catalog object placed and the strip
// on top: a full repaint, a frame in which the largest object (the whale) is dragged, and a
// frame in which nothing changed, beside the floor of copying one frame of memory.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "ScenePicture.h"
#include "kit/render/FrameComposer.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

// The picture at rest: every object placed and its first play over.
struct RestingScene {
    RestingScene() {
        kit::Lib::createHeadless(kWidth, kHeight);
        picture = std::make_unique<benchscene::ScenePicture>();
        picture->placeAll();
        for (int i = 0; i < 600 && picture->anyPlaying(); ++i) kit::Lib::step();
        composer.compose(*kit::Lib::stage());
    }
    ~RestingScene() {
        picture->destroyAll(true);
        picture.reset();
        kit::Lib::shutdown();
    }
    std::unique_ptr<benchscene::ScenePicture> picture;
    kit::FrameComposer composer{kWidth, kHeight};
};

void MemcpyFrame(benchmark::State& state) {
    std::vector<uint8_t> from(kWidth * kHeight * 4, 1), to(kWidth * kHeight * 4);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(from.size()));
}
BENCHMARK(MemcpyFrame);

void SceneFullFrame(benchmark::State& state) {
    if (!benchscene::assetsPresent()) return state.SkipWithError("build the assets target first");
    RestingScene scene;
    if (scene.picture->anyPlaying()) return state.SkipWithError("the picture did not come to rest");
    for (auto _ : state) {
        scene.composer.invalidateAll();
        benchmark::DoNotOptimize(scene.composer.compose(*kit::Lib::stage()));
    }
}
BENCHMARK(SceneFullFrame)->Unit(benchmark::kMicrosecond);

// The whale held by a finger and dragged 12 pixels a frame, ten frames one way and ten back,
// turning at each reversal and rescaled by perspective as it goes, as the scene drags it.
void SceneWhaleDragged(benchmark::State& state) {
    if (!benchscene::assetsPresent()) return state.SkipWithError("build the assets target first");
    RestingScene scene;
    auto whale = scene.picture->find("Humpback Whale");
    const auto& settings = *scene.picture->settings;
    kit::Point finger = whale->localToGlobal({100, 60});
    whale->pickUp(whale->parent()->globalToLocal(finger));
    whale->setScale();
    benchscene::scaleAroundPoint(*whale, finger, settings.PICK_UP_SCALE);
    scene.composer.compose(*kit::Lib::stage());

    size_t frame = 0;
    int64_t pixels = 0;
    for (auto _ : state) {
        const bool rightward = (frame / 10) % 2 == 0;
        if (frame % 10 == 0) whale->onDoubleTouch();
        const double dx = rightward ? 12 : -12, dy = rightward ? 3 : -3;
        finger = {finger.x + dx, finger.y + dy};
        whale->setX(whale->x() + dx);
        whale->setY(whale->y() + dy);
        whale->setScale();
        benchscene::scaleAroundPoint(*whale, finger, settings.PICK_UP_SCALE);
        ++frame;
        for (auto& r : scene.composer.compose(*kit::Lib::stage())) pixels += r.area();
    }
    state.counters["damaged_px"] =
        benchmark::Counter(double(pixels), benchmark::Counter::kAvgIterations);
}
BENCHMARK(SceneWhaleDragged)->Unit(benchmark::kMicrosecond);

void SceneUnchangedFrame(benchmark::State& state) {
    if (!benchscene::assetsPresent()) return state.SkipWithError("build the assets target first");
    RestingScene scene;
    size_t damaged = 0;
    for (auto _ : state) damaged += scene.composer.compose(*kit::Lib::stage()).size();
    state.counters["damaged_rects"] = double(damaged);
}
BENCHMARK(SceneUnchangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
