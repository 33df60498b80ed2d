// Saving the scene editor's picture: the whole save as the menu's save button runs it (the
// picture composed from its layers, encoded at quality 100 with full-resolution colour and
// written to a new file), beside the encoding alone of the same picture, and for the breakdown
// the composing alone, the encoding and writing of a composed picture, and the file write alone.
// The last lines print what the save adds to the encoding. On a shared machine, run it with
// --benchmark_enable_random_interleaving=true, so that a change in the machine's load falls on all
// of them alike, and run it more than once.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AppSettings.h"
#include "foundation/Assets.h"
#include "foundation/Catalog.h"
#include "kit/base/Date.h"
#include "kit/io/FileOutput.h"
#include "kit/io/JpegWriter.h"
#include "kit/io/MediaFolder.h"
#include "kit/stage/InputRouter.h"
#include "kit/stage/Lib.h"
#include "kit/stage/Multitouch.h"
#include "scene/PictureFile.h"
#include "scene/Scene.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

// The scene with 20 objects put down, saving into a folder of its own.
struct SavingScene {
    SavingScene() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        kit::Multitouch::overrideForTesting(true);
        kit::Lib::createHeadless(kWidth, kHeight);
        wavelorn::Assets::setAssetRoot(WAVELORN_RUNTIME_DIR);
        folder = std::filesystem::temp_directory_path() /
                 ("bench-scene-save-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        kit::io::setDeviceMediaFolder(folder.string());
        kit::Date::setFixedNow(1734192345);
        wavelorn::AppSettings::getInstance()->appName = "Bench";
        scene = kit::make<wavelorn::Scene>();
        scene->addBackgrounds(wavelorn::Catalog::backgrounds());
        scene->addObjects(wavelorn::Catalog::objects());
        scene->setSize(kWidth, kHeight);
        kit::Lib::current()->addChild(scene);
        auto& input = kit::Lib::input();
        const auto& tiles = scene->toolbar->objects;
        for (int i = 0; i < 20; ++i) {
            const auto& tile = tiles[i % 11];
            const kit::Point from =
                tile->localToGlobal({tile->width() * 0.5, tile->height() * 0.5});
            const kit::Point to(90.0 + (i % 5) * 200, 200.0 + (i / 5) * 140);
            input.touchBegin(1, from.x, from.y);
            input.touchMove(1, to.x, to.y);
            input.touchEnd(1, to.x, to.y);
        }
        for (int i = 0; i < 30 * 6; ++i) kit::Lib::step();
    }
    ~SavingScene() {
        kit::Lib::current()->removeChild(scene);
        scene.reset();
        kit::Lib::shutdown();
        kit::Date::setFixedNow(std::nullopt);
        kit::io::setDeviceMediaFolder(std::nullopt);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::shared_ptr<wavelorn::Scene> scene;
};

std::map<std::string, double>& medians() {
    static std::map<std::string, double> m;
    return m;
}

double fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

void WholeSave(benchmark::State& state) {
    SavingScene saving;
    for (auto _ : state) {
        saving.scene->saveScene();
        state.PauseTiming();
        if (!saving.scene->lastSave || !saving.scene->lastSave->ok()) {
            state.SkipWithError("the picture was not saved");
            break;
        }
        std::filesystem::remove(saving.scene->lastSave->value());
        state.ResumeTiming();
    }
}
BENCHMARK(WholeSave)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);

void ComposeOnly(benchmark::State& state) {
    SavingScene saving;
    for (auto _ : state) benchmark::DoNotOptimize(saving.scene->composePicture());
}
BENCHMARK(ComposeOnly)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);

void EncodeOnly(benchmark::State& state) {
    SavingScene saving;
    const auto picture = saving.scene->composePicture();
    const std::vector<uint8_t> pixels = picture->getPixels(kit::Rectangle(0, 0, kWidth, kHeight));
    for (auto _ : state) {
        auto jpeg = kit::io::encodeJpeg({kWidth, kHeight, 100.0, pixels});
        benchmark::DoNotOptimize(jpeg);
    }
}
BENCHMARK(EncodeOnly)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);

// The save of an already composed picture: encoding it and writing its file, as the save does
// once the picture is composed, for the breakdown.
void EncodeAndWrite(benchmark::State& state) {
    SavingScene saving;
    const auto picture = saving.scene->composePicture();
    for (auto _ : state) {
        const auto written = wavelorn::writePictureFile("/media/internal/written.jpg", *picture);
        state.PauseTiming();
        if (!written) {
            state.SkipWithError(written.error().c_str());
            break;
        }
        std::filesystem::remove(written.value());
        state.ResumeTiming();
    }
}
BENCHMARK(EncodeAndWrite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);

// The file write alone (temporary file, flush to the disk, rename), for the breakdown.
void WriteOnly(benchmark::State& state) {
    SavingScene saving;
    const auto picture = saving.scene->composePicture();
    const std::vector<uint8_t> pixels = picture->getPixels(kit::Rectangle(0, 0, kWidth, kHeight));
    const auto jpeg = kit::io::encodeJpeg({kWidth, kHeight, 100.0, pixels});
    const std::string path = (saving.folder / "written.jpg").string();
    for (auto _ : state) {
        const auto written = kit::io::writeNewFile(path, jpeg.value());
        state.PauseTiming();
        if (!written) {
            state.SkipWithError(written.error().c_str());
            break;
        }
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
}
BENCHMARK(WriteOnly)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);

// Keeps the median and the fastest repetition of each benchmark, in real time and in the
// benchmark thread's CPU time. On a busy machine the CPU time is the steadier figure; the
// encoder's other threads do not count in it, only the thread that the save runs on.
class Reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Aggregate) continue;
            const std::string key = run.run_name.function_name + "/" + run.aggregate_name;
            medians()[key + "/real"] = run.GetAdjustedRealTime();
            medians()[key + "/cpu"] = run.GetAdjustedCPUTime();
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const char* clock : {"real", "cpu"}) {
        for (const char* statistic : {"median", "min"}) {
            const std::string s = std::string(statistic) + "/" + clock;
            const auto& m = medians();
            if (!m.count("WholeSave/" + s) || !m.count("EncodeOnly/" + s)) continue;
            const double whole = m.at("WholeSave/" + s), encode = m.at("EncodeOnly/" + s);
            std::printf(
                "whole save / encoding alone (%s, %s time): %.2f ms / %.2f ms: the save adds "
                "%.0f%% (target 50%% or less)\n",
                statistic, clock, whole, encode, (whole / encode - 1) * 100);
        }
    }
    return 0;
}
