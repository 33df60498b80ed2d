// A downloaded icon larger than the cross-promotion grid's 200-pixel cell, shrunk into it on the
// frame thread as it arrives: the time one shrink takes, for a square picture of the given
// side, and the pixels held before and after (in MB, and for a full grid of thirty such icons).
#include <benchmark/benchmark.h>

#include "kit/display/BitmapData.h"
#include "kit/stage/Lib.h"
#include "shell/ShrinkToFit.h"

namespace {

constexpr int kCell = 200;
constexpr int kGridIcons = 30;

double megabytes(int width, int height) {
    return double(width) * double(height) * 4 / 1e6;
}

void ShrinkHugeIcon(benchmark::State& state) {
    const int side = int(state.range(0));
    kit::Lib::createHeadless();
    int shownWidth = 0, shownHeight = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto picture = kit::make<kit::BitmapData>(side, side, true, 0x80808080);
        state.ResumeTiming();
        auto icon = wavelorn::shrinkToFit(picture, kCell, kCell);
        benchmark::DoNotOptimize(icon);
        shownWidth = icon->width();
        shownHeight = icon->height();
    }
    kit::Lib::shutdown();
    state.counters["held_before_MB"] = megabytes(side, side);
    state.counters["held_after_MB"] = megabytes(shownWidth, shownHeight);
    state.counters["grid_before_MB"] = kGridIcons * megabytes(side, side);
    state.counters["grid_after_MB"] = kGridIcons * megabytes(shownWidth, shownHeight);
}
BENCHMARK(ShrinkHugeIcon)->Arg(400)->Arg(3000)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
