// Cost of showing a composed frame in a full-screen window on a 1920 x 1080 desktop, where the
// 1024 x 768 stage is scaled to 1440 x 1080 and letterboxed: the scaling step alone, for a whole
// frame and for the rectangle a frame with one moved sprite repaints, beside SDL's scaled blit
// of the whole frame (what presenting did whenever anything changed); and the whole present
// into a real window, when an X server with a 1920 x 1080 screen is there (xvfb-run -a -s
// "-screen 0 1920x1080x24"), the window surface's update included.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "kit/render/IntRect.h"
#include "kit/stage/FrameScaler.h"
#include "kit/stage/Lib.h"
#include "kit/stage/Window.h"

namespace {

constexpr int kStageWidth = 1024, kStageHeight = 768;
constexpr int kScreenWidth = 1920, kScreenHeight = 1080;
const kit::IntRect kPlace{240, 0, 1440, 1080};
// What a frame in which one sprite moved by a few pixels repaints, in stage pixels.
const kit::IntRect kOneMoved{480, 300, 172, 114};

std::vector<uint32_t> frame() {
    std::vector<uint32_t> pixels(size_t(kStageWidth) * kStageHeight);
    std::mt19937 random(5);
    for (uint32_t& p : pixels) p = 0xFF000000u | (random() & 0xFFFFFF);
    return pixels;
}

// Arguments: 1 for a whole frame, 0 for the one-moved rectangle.
void caseNames(benchmark::internal::Benchmark* b) {
    b->ArgNames({"whole_frame"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}

void SdlScaledBlitOfTheWholeFrame(benchmark::State& state) {
    std::vector<uint32_t> pixels = frame();
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), kStageWidth, kStageHeight, 32, kStageWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* screen =
        SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        SDL_Rect dst{kPlace.x, kPlace.y, kPlace.width, kPlace.height};
        SDL_BlitScaled(source, nullptr, screen, &dst);
        benchmark::DoNotOptimize(screen->pixels);
    }
    SDL_FreeSurface(screen);
    SDL_FreeSurface(source);
}
BENCHMARK(SdlScaledBlitOfTheWholeFrame)->Unit(benchmark::kMicrosecond);

void ScaleFrame(benchmark::State& state) {
    std::vector<uint32_t> pixels = frame();
    std::vector<uint32_t> screen(size_t(kScreenWidth) * kScreenHeight);
    kit::FrameScaler scaler;
    scaler.setLayout(kStageWidth, kStageHeight, kPlace);
    const kit::IntRect window = state.range(0) ? kPlace : scaler.windowPixelsOf(kOneMoved);
    for (auto _ : state) {
        scaler.scale(pixels.data(), kStageWidth * 4, screen.data(), kScreenWidth * 4, window);
        benchmark::DoNotOptimize(screen.data());
    }
    state.counters["window_px"] = double(window.area());
}
BENCHMARK(ScaleFrame)->Apply(caseNames);

void PresentToTheScreen(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no X server (run under xvfb-run with a 1920x1080 screen)");
        return;
    }
    std::unique_ptr<kit::Window> window;
    try {
        window = std::make_unique<kit::Window>("present bench", kit::WindowFlags::FULLSCREEN,
                                               kStageWidth, kStageHeight);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    std::vector<uint32_t> pixels = frame();
    const std::vector<kit::IntRect> damage = {
        state.range(0) ? kit::IntRect{0, 0, kStageWidth, kStageHeight} : kOneMoved};
    // The first present shows everything; the window settles into its size meanwhile.
    for (int i = 0; i < 3; ++i) {
        SDL_PumpEvents();
        window->present(pixels.data(), kStageWidth, kStageHeight, kStageWidth * 4, damage);
    }
    SDL_DisplayMode screen;
    if (SDL_GetDesktopDisplayMode(0, &screen) != 0 || screen.w <= kStageWidth) {
        state.SkipWithError("the screen is not larger than the stage: no scaling to measure");
        return;
    }
    for (auto _ : state)
        window->present(pixels.data(), kStageWidth, kStageHeight, kStageWidth * 4, damage);
    state.counters["screen_w"] = screen.w;
    state.counters["screen_h"] = screen.h;
}
BENCHMARK(PresentToTheScreen)->Apply(caseNames);

}  // namespace

BENCHMARK_MAIN();
