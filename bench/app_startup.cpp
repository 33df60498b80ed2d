// The app's own share of start-up, on the headless stage (no window, no shared-library
// loading; scripts/startup-timing.py times the whole process in a real window):
//   - from the start-up callback to the splash's first composed frame,
//   - the part of it that fills the scene with the catalog,
//   - the frame that ends the splash, builds the home screen and starts the home music,
//     composed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "foundation/AppSettings.h"
#include "foundation/ApplicationMain.h"
#include "foundation/Assets.h"
#include "foundation/Catalog.h"
#include "foundation/GraphicManager.h"
#include "foundation/SoundManager.h"
#include "kit/base/ClassRegistry.h"
#include "kit/render/FrameComposer.h"
#include "kit/stage/Lib.h"
#include "scene/Scene.h"
#include "shell/Wavelorn.h"

namespace {

bool assetsPresent() {
    return std::filesystem::exists(std::filesystem::path(WAVELORN_RUNTIME_DIR) /
                                   "spritesheets/splash.xml");
}

// A fresh stage and empty caches, as at the start of the process.
void freshProcess() {
    kit::Lib::createHeadless();
    wavelorn::GraphicManager::getInstance()->empty();
    wavelorn::SoundManager::getInstance()->empty();
    wavelorn::AppSettings::getInstance()->initialize();
    wavelorn::Assets::reset();
    wavelorn::Assets::setAssetRoot(WAVELORN_RUNTIME_DIR);
    kit::ClassRegistry::clear();
    kit::ClassRegistry::registerClass(wavelorn::ApplicationMain::classInfo());
    kit::ClassRegistry::registerClass(wavelorn::Wavelorn::classInfo());
}

void StartUpCallbackToSplashFrame(benchmark::State& state) {
    if (!assetsPresent()) return state.SkipWithError("build the assets target first");
    for (auto _ : state) {
        state.PauseTiming();
        freshProcess();
        kit::FrameComposer composer(1024, 768);
        state.ResumeTiming();
        wavelorn::ApplicationMain::onLoaded();
        kit::Lib::step();
        benchmark::DoNotOptimize(composer.compose(*kit::Lib::stage()));
        state.PauseTiming();
        kit::Lib::shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(StartUpCallbackToSplashFrame)->Unit(benchmark::kMillisecond);

void SceneFilledWithTheCatalog(benchmark::State& state) {
    if (!assetsPresent()) return state.SkipWithError("build the assets target first");
    for (auto _ : state) {
        state.PauseTiming();
        freshProcess();
        state.ResumeTiming();
        auto scene = kit::make<wavelorn::Scene>();
        scene->addBackgrounds(wavelorn::Catalog::backgrounds());
        scene->addMusic(wavelorn::Catalog::MUSIC);
        scene->addObjects(wavelorn::Catalog::objects());
        state.PauseTiming();
        scene.reset();
        kit::Lib::shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(SceneFilledWithTheCatalog)->Unit(benchmark::kMillisecond);

void SplashEndToHomeFrame(benchmark::State& state) {
    if (!assetsPresent()) return state.SkipWithError("build the assets target first");
    for (auto _ : state) {
        state.PauseTiming();
        freshProcess();
        kit::FrameComposer composer(1024, 768);
        wavelorn::ApplicationMain::onLoaded();
        auto app =
            std::dynamic_pointer_cast<wavelorn::Wavelorn>(kit::Lib::current()->getChildAt(0));
        // Up to the last frame of the splash.
        while (kit::Lib::getTimer() + 33 <= wavelorn::Wavelorn::SPLASH_END_MS) {
            kit::Lib::step();
        }
        composer.compose(*kit::Lib::stage());
        state.ResumeTiming();
        kit::Lib::step();
        benchmark::DoNotOptimize(composer.compose(*kit::Lib::stage()));
        state.PauseTiming();
        const bool ended = app && !app->ani;
        app.reset();
        kit::Lib::shutdown();
        state.ResumeTiming();
        if (!ended) {
            state.SkipWithError("the splash did not end");
            break;
        }
    }
}
BENCHMARK(SplashEndToHomeFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
