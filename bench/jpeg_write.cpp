// Saving a picture: encode a busy 1024x768 picture at quality 100 (4:4:4) and write it as a new
// file, next to the stock command-line encoder (`cjpeg -quality 100 -sample 1x1`, the whole
// process) on the same pixels. The last line prints our time as a share of cjpeg's.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "kit/io/FileOutput.h"
#include "kit/io/JpegWriter.h"

extern char** environ;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Deterministic noise, so every run encodes the same picture.
std::uint32_t hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

std::uint8_t clampByte(double v) {
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// An underwater scene as a child would leave it: water with light rays, a sandy floor, weeds,
// striped fish, bubbles, and a little grain everywhere, in A, R, G, B bytes.
const std::vector<std::uint8_t>& scenePixels() {
    static const std::vector<std::uint8_t> pixels = [] {
        std::vector<std::uint8_t> p(static_cast<std::size_t>(kWidth) * kHeight * 4);
        struct Fish {
            double x, y, rx, ry, r, g, b;
        };
        std::vector<Fish> fish;
        for (std::uint32_t i = 0; i < 40; ++i) {
            const std::uint32_t h = hash(i + 1);
            fish.push_back({double(h % kWidth), double((h >> 10) % (kHeight - 200) + 40),
                            20.0 + (h >> 3) % 50, 10.0 + (h >> 7) % 25, double(hash(h) % 256),
                            double(hash(h + 1) % 256), double(hash(h + 2) % 256)});
        }
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const double fy = double(y) / kHeight;
                const double ray =
                    0.5 + 0.5 * std::sin(x * 0.02 + y * 0.008 + std::sin(y * 0.01) * 2);
                double r = 10 + 30 * fy + 25 * ray;
                double g = 90 + 60 * (1 - fy) + 30 * ray;
                double b = 170 + 60 * (1 - fy) + 20 * ray;
                const double floor = kHeight - 110 + 20 * std::sin(x * 0.013);
                if (y > floor) {
                    const double grain = double(hash(std::uint32_t(y * kWidth + x)) % 60);
                    r = 180 + grain;
                    g = 160 + grain * 0.8;
                    b = 110 + grain * 0.5;
                }
                const double weed = std::sin(x * 0.09 + std::sin(y * 0.03) * 1.5);
                if (weed > 0.93 && y > kHeight / 3) {
                    r = 30;
                    g = 140 + 60 * weed;
                    b = 50;
                }
                for (const Fish& f : fish) {
                    const double dx = (x - f.x) / f.rx, dy = (y - f.y) / f.ry;
                    if (dx * dx + dy * dy < 1) {
                        const bool stripe = int((x - f.x) / 6) % 2 == 0;
                        r = stripe ? f.r : 255 - f.r;
                        g = stripe ? f.g : 240;
                        b = stripe ? f.b : 30;
                        if (std::hypot(dx - 0.6, dy + 0.2) < 0.12) r = g = b = 10;
                    }
                }
                const double bubble = std::fmod(std::hypot(x % 97 - 48.0, y % 89 - 44.0), 40.0);
                if (bubble > 9 && bubble < 11) r = g = b = 235;
                const double noise = double(hash(std::uint32_t(x * 7919 + y * 104729)) % 13) - 6;
                std::uint8_t* px = &p[(static_cast<std::size_t>(y) * kWidth + x) * 4];
                px[0] = 0xFF;
                px[1] = clampByte(r + noise);
                px[2] = clampByte(g + noise);
                px[3] = clampByte(b + noise);
            }
        }
        return p;
    }();
    return pixels;
}

std::filesystem::path workFolder() {
    static const std::filesystem::path folder = [] {
        auto f =
            std::filesystem::temp_directory_path() / ("bench-jpeg-" + std::to_string(::getpid()));
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

void encodeAndWrite(benchmark::State& state, int threads) {
    const auto& pixels = scenePixels();
    const std::string path = (workFolder() / "ours.jpg").string();
    std::size_t size = 0;
    for (auto _ : state) {
        const auto jpeg = kit::io::encodeJpeg({kWidth, kHeight, 100.0, pixels}, threads);
        const auto written = kit::io::writeNewFile(path, jpeg.value());
        if (!written) {
            state.SkipWithError(written.error().c_str());
            break;
        }
        size = jpeg.value().size();
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(size);
}

// As the app saves: bands on all cores.
void BM_EncodeAndWrite(benchmark::State& state) {
    encodeAndWrite(state, 0);
}
// The fastest repetition, less disturbed by other work on a shared machine than the median.
double fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

BENCHMARK(BM_EncodeAndWrite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", fastest);

// The same in one pass, for a machine with a single core.
void BM_EncodeAndWriteOneThread(benchmark::State& state) {
    encodeAndWrite(state, 1);
}
BENCHMARK(BM_EncodeAndWriteOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncodeOnly(benchmark::State& state) {
    const auto& pixels = scenePixels();
    for (auto _ : state) {
        auto jpeg = kit::io::encodeJpeg({kWidth, kHeight, 100.0, pixels});
        benchmark::DoNotOptimize(jpeg);
    }
}
BENCHMARK(BM_EncodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The stock encoder as a separate process, reading the same pixels from a PPM file.
void BM_CjpegProcess(benchmark::State& state) {
    const std::string ppm = (workFolder() / "scene.ppm").string();
    const std::string out = (workFolder() / "cjpeg.jpg").string();
    {
        const auto& pixels = scenePixels();
        std::ofstream file(ppm, std::ios::binary);
        file << "P6\n" << kWidth << " " << kHeight << "\n255\n";
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            file.write(reinterpret_cast<const char*>(&pixels[i + 1]), 3);
    }
    const char* argv[] = {"cjpeg",    "-quality",  "100",       "-sample", "1x1",
                          "-outfile", out.c_str(), ppm.c_str(), nullptr};
    for (auto _ : state) {
        pid_t child = 0;
        if (::posix_spawnp(&child, "cjpeg", nullptr, nullptr, const_cast<char* const*>(argv),
                           environ) != 0) {
            state.SkipWithError("cjpeg cannot be started (package libjpeg-turbo-progs)");
            break;
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("cjpeg failed");
            break;
        }
    }
    std::error_code ignored;
    state.counters["bytes"] = double(std::filesystem::file_size(out, ignored));
}
BENCHMARK(BM_CjpegProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", fastest);

// Prints the usual table and remembers each benchmark's times per iteration: the mean of the
// runs, and the median and fastest repetition when repetitions give them.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.error_occurred) continue;
            auto& entry = entries_[run.run_name.function_name];
            if (run.run_type == Run::RT_Aggregate) {
                entry[run.aggregate_name] = run.GetAdjustedRealTime();
            } else {
                entry["sum"] += run.GetAdjustedRealTime();
                entry["count"] += 1;
            }
        }
    }

    // 0 when the benchmark did not run or has no such figure.
    double time(const std::string& name, const std::string& statistic) const {
        const auto found = entries_.find(name);
        if (found == entries_.end()) return 0;
        const auto& entry = found->second;
        if (statistic == "mean" && entry.count("count")) return entry.at("sum") / entry.at("count");
        const auto figure = entry.find(statistic);
        return figure == entry.end() ? 0 : figure->second;
    }

  private:
    std::map<std::string, std::map<std::string, double>> entries_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const char* statistic : {"mean", "median", "min"}) {
        const double ours = reporter.time("BM_EncodeAndWrite", statistic);
        const double theirs = reporter.time("BM_CjpegProcess", statistic);
        if (ours > 0 && theirs > 0) {
            std::printf(
                "encode and write / cjpeg process (%s): %.2f ms / %.2f ms = %.2f (target 0.60 or "
                "less)\n",
                statistic, ours, theirs, ours / theirs);
        }
    }
    std::filesystem::remove_all(workFolder());
    return 0;
}
