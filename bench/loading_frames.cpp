// Frame times while downloads are under way, from a server the benchmark starts on 127.0.0.1:
// twenty 1024x1024 icons and one 4096x4096 picture (PNG or JPEG) load together, and two hundred
// text documents load together. Each frame runs the frame loop once (timers, load outcomes,
// "enterFrame", tweens; no drawing), then sleeps to the next 30 fps tick, as the window does.
// The figures are the longest frame, the 99th percentile and the mean, in milliseconds, and
// the number of frames over 5 ms per run; the aim is that no frame spends more than 5 ms on
// loading work. On a busy machine a frame also counts the time the frame thread spent switched
// out: compare the medians of the repetitions.
#include <benchmark/benchmark.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "kit/base/Clock.h"
#include "kit/base/FrameLoop.h"
#include "kit/base/Trace.h"
#include "kit/net/Loader.h"
#include "kit/net/Transfers.h"
#include "kit/net/URLLoader.h"
#include "kit/stage/KitStartup.h"
#include "net/LocalHttpServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Deterministic noise, so every run serves the same pictures.
uint32_t hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// A soft round shape on a transparent ground, with a little grain: an icon as an artist makes it.
std::string iconPng(int size, uint32_t seed) {
    std::vector<uint8_t> rgba(size_t(size) * size * 4);
    const double c = size / 2.0, r = size * 0.45;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size + x) * 4];
            const double d = std::hypot(x - c, y - c);
            const uint32_t grain = hash(seed ^ uint32_t(y * size + x)) & 7;
            p[0] = uint8_t(40 + x * 150 / size + grain);
            p[1] = uint8_t(90 + y * 120 / size + grain);
            p[2] = uint8_t(200 - grain);
            p[3] = d < r ? 255 : d < r + 8 ? uint8_t(255 * (r + 8 - d) / 8) : 0;
        }
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(size);
    img.height = png_uint_32(size);
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t bytes = 0;
    if (!png_image_write_to_memory(&img, nullptr, &bytes, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("png size");
    std::string out(bytes, '\0');
    if (!png_image_write_to_memory(&img, out.data(), &bytes, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("png write");
    out.resize(bytes);
    return out;
}

// A large smooth picture (a sea gradient with ripples), well under the download cap.
std::vector<uint8_t> pictureRgb(int size) {
    std::vector<uint8_t> rgb(size_t(size) * size * 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &rgb[(size_t(y) * size + x) * 3];
            const double ripple = 12 * std::sin(x * 0.01 + y * 0.003);
            p[0] = uint8_t(20 + y * 60 / size);
            p[1] = uint8_t(std::clamp(90 + y * 100.0 / size + ripple, 0.0, 255.0));
            p[2] = uint8_t(std::clamp(160 + x * 80.0 / size - ripple, 0.0, 255.0));
        }
    return rgb;
}

std::string picturePng(int size) {
    std::vector<uint8_t> rgb = pictureRgb(size);
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(size);
    img.height = png_uint_32(size);
    img.format = PNG_FORMAT_RGB;
    png_alloc_size_t bytes = 0;
    if (!png_image_write_to_memory(&img, nullptr, &bytes, 0, rgb.data(), 0, nullptr))
        throw std::runtime_error("png size");
    std::string out(bytes, '\0');
    if (!png_image_write_to_memory(&img, out.data(), &bytes, 0, rgb.data(), 0, nullptr))
        throw std::runtime_error("png write");
    out.resize(bytes);
    return out;
}

std::string pictureJpeg(int size) {
    std::vector<uint8_t> rgb = pictureRgb(size);
    tjhandle tj = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long bytes = 0;
    int rc = tjCompress2(tj, rgb.data(), size, 0, size, TJPF_RGB, &jpeg, &bytes, TJSAMP_420, 85, 0);
    std::string out;
    if (rc == 0) out.assign(reinterpret_cast<const char*>(jpeg), bytes);
    tjFree(jpeg);
    tjDestroy(tj);
    if (rc != 0) throw std::runtime_error("jpeg write");
    return out;
}

// Runs frames at 30 per second until `settled` holds, timing each frame's work.
class FrameTimes {
  public:
    template <class Done>
    bool runUntil(Done settled, int deadlineMs = 60'000) {
        const auto end = Clock::now() + std::chrono::milliseconds(deadlineMs);
        auto next = Clock::now();
        while (Clock::now() < end) {
            const auto start = Clock::now();
            kit::FrameLoop::instance().runFrame();
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            frames_.push_back(ms);
            if (settled()) return true;
            next += std::chrono::microseconds(33'333);
            std::this_thread::sleep_until(std::max(next, Clock::now()));
        }
        return false;
    }

    double total() const {
        double sum = 0;
        for (double f : frames_) sum += f;
        return sum;
    }

    void report(benchmark::State& state) {
        if (frames_.empty()) return;
        std::vector<double> sorted = frames_;
        std::sort(sorted.begin(), sorted.end());
        state.counters["max_frame_ms"] = sorted.back();
        state.counters["p99_frame_ms"] =
            sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
        state.counters["mean_frame_ms"] = total() / double(sorted.size());
        state.counters["frames_over_5ms"] =
            double(std::count_if(sorted.begin(), sorted.end(), [](double f) { return f > 5; })) /
            double(state.iterations());
        state.counters["frames"] = double(sorted.size()) / double(state.iterations());
    }

  private:
    std::vector<double> frames_;
};

class LoadingBench {
  public:
    LoadingBench() {
        kit::Clock::useReal();
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(name);
        kit::setTraceSink([](const std::string&) {});
        kit::startKit();
    }
    ~LoadingBench() {
        kit::FrameLoop::instance().reset();
        kit::setTraceSink(nullptr);
    }
    nettest::LocalHttpServer server;
};

void IconsAndAPicture(benchmark::State& state) {
    LoadingBench bench;
    constexpr int kIcons = 20;
    for (int i = 0; i < kIcons; ++i)
        bench.server.route("/icon" + std::to_string(i),
                           nettest::Reply{.body = iconPng(1024, uint32_t(i))});
    bench.server.route(
        "/picture", nettest::Reply{.body = state.range(0) ? pictureJpeg(4096) : picturePng(4096)});
    FrameTimes times;
    for (auto _ : state) {
        std::vector<std::shared_ptr<kit::Loader>> loaders;
        int settled = 0, completes = 0;
        auto load = [&](const std::string& path) {
            auto loader = kit::make<kit::Loader>();
            loader->load(kit::URLRequest(bench.server.url(path)));
            auto& info = *loader->contentLoaderInfo();
            info.addEventListener(kit::Event::COMPLETE,
                                  [&](kit::Event&) { ++settled, ++completes; });
            info.addEventListener(kit::Event::IO_ERROR, [&](kit::Event&) { ++settled; });
            loaders.push_back(loader);
        };
        load("/picture");
        for (int i = 0; i < kIcons; ++i) load("/icon" + std::to_string(i));
        if (!times.runUntil([&] { return settled == kIcons + 1; }) || completes != kIcons + 1)
            state.SkipWithError("the pictures did not all arrive");
        state.SetIterationTime(times.total() / 1000.0);
    }
    times.report(state);
}
BENCHMARK(IconsAndAPicture)
    ->ArgName("jpeg")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void TwoHundredTexts(benchmark::State& state) {
    LoadingBench bench;
    constexpr int kTexts = 200;
    bench.server.route("/doc", nettest::Reply{.body = std::string(20'000, 'x'), .stallMs = 200});
    FrameTimes times;
    for (auto _ : state) {
        std::vector<std::shared_ptr<kit::URLLoader>> loaders;
        int settled = 0;
        for (int i = 0; i < kTexts; ++i) {
            auto loader = kit::make<kit::URLLoader>();
            loader->load(kit::URLRequest(bench.server.url("/doc")));
            loader->addEventListener(kit::Event::COMPLETE, [&](kit::Event&) { ++settled; });
            loader->addEventListener(kit::Event::IO_ERROR, [&](kit::Event&) { ++settled; });
            loaders.push_back(loader);
        }
        if (!times.runUntil([&] { return settled == kTexts; }))
            state.SkipWithError("the documents did not all arrive");
        state.SetIterationTime(times.total() / 1000.0);
    }
    times.report(state);
}
BENCHMARK(TwoHundredTexts)
    ->Iterations(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
