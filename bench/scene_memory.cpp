// Resident memory of the scene editor's picture: empty (background, strip and music), with every
// catalog object placed and at rest, at the peak while every animation plays at once, and
// after every object is destroyed (with the bitmap cache kept, then emptied as clearing the
// picture does). Each figure is the whole process's, in MB; one run gives all of them.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ScenePicture.h"
#include "kit/media/SoundSystem.h"
#include "kit/render/FrameComposer.h"

namespace {

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The highest resident size since the last resetPeak.
double peakMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            double kb = 0;
            fields >> kb;
            return kb / 1024.0;
        }
    }
    return 0;
}

void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Frees what can be freed, as the app's teardown does, then reads the resident size.
double settledMb() {
    kit::SoundSystem::poll();
    malloc_trim(0);
    return residentMb();
}

void SceneMemory(benchmark::State& state) {
    if (!benchscene::assetsPresent()) return state.SkipWithError("build the assets target first");
    for (auto _ : state) {
        kit::Lib::createHeadless();
        kit::FrameComposer composer(1024, 768);
        auto frame = [&] {
            kit::Lib::step();
            composer.compose(*kit::Lib::stage());
        };
        {
            benchscene::ScenePicture picture;
            // Shown, the scene plays its music, so the audio device is open from the start.
            auto music = wavelorn::Assets::getSound(wavelorn::Catalog::MUSIC);
            auto musicChannel = music->play(0, 10000);
            frame();
            state.counters["empty_MB"] = settledMb();

            picture.placeAll();
            frame();
            while (picture.anyPlaying()) frame();
            state.counters["placed_at_rest_MB"] = settledMb();

            resetPeak();
            picture.playAll();
            frame();
            state.counters["playing_now_MB"] = residentMb();
            while (picture.anyPlaying()) frame();
            state.counters["peak_all_playing_MB"] = peakMb();

            picture.destroyAll(false);
            frame();
            state.counters["destroyed_cache_kept_MB"] = settledMb();
            wavelorn::GraphicManager::getInstance()->empty();
            frame();
            state.counters["destroyed_cache_emptied_MB"] = settledMb();
            state.counters["emptied_vs_empty_pct"] =
                100.0 *
                (state.counters["destroyed_cache_emptied_MB"] / state.counters["empty_MB"] - 1.0);
        }
        kit::Lib::shutdown();
    }
}
BENCHMARK(SceneMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
