// Cost of the per-frame sound poll, of starting and stopping an effect or a music, and of
// decoding the home music into memory (done on a thread of its own when the music starts).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kit/media/MusicDecoder.h"
#include "kit/media/Sound.h"
#include "kit/media/SoundSystem.h"

namespace {

// Half a second of 16-bit stereo silence at 44.1 kHz.
std::string silentWav() {
    const std::string path = (std::filesystem::temp_directory_path() / "bench-sound.wav").string();
    const uint32_t dataBytes = 22050 * 4;
    auto put32 = [](std::ofstream& out, uint32_t v) {
        out.write(reinterpret_cast<const char*>(&v), 4);
    };
    auto put16 = [](std::ofstream& out, uint16_t v) {
        out.write(reinterpret_cast<const char*>(&v), 2);
    };
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, 2);
    put32(out, 44100);
    put32(out, 44100 * 4);
    put16(out, 4);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    out.write(std::string(dataBytes, '\0').data(), dataBytes);
    return path;
}

kit::Sound& effect() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    static kit::Sound sound(silentWav());
    return sound;
}

void BM_PollWhenNothingEnded(benchmark::State& state) {
    effect();
    for (auto _ : state) kit::SoundSystem::poll();
}
BENCHMARK(BM_PollWhenNothingEnded);

void BM_PlayStopAndPollEffect(benchmark::State& state) {
    kit::Sound& sound = effect();
    for (auto _ : state) {
        auto channel = sound.play(0, 10000);
        channel->stop();
        kit::SoundSystem::poll();
    }
}
BENCHMARK(BM_PlayStopAndPollEffect);

void BM_PlayStopMusic(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    static kit::Sound music(silentWav(), true);
    for (auto _ : state) {
        auto channel = music.play(0, 10000);
        channel->stop();
    }
}
BENCHMARK(BM_PlayStopMusic);

// Time from the music's start to its first sound, and the memory it then holds.
void BM_DecodeHomeMusic(benchmark::State& state) {
    const std::string path =
        (std::filesystem::path(WAVELORN_RUNTIME_DIR) / "assets/music/ocean_home.mp3").string();
    const std::atomic<bool> cancelled{false};
    size_t bytes = 0;
    for (auto _ : state) {
        kit::mixer::SampleBuffer samples;
        std::string error;
        if (!kit::mixer::decodeMusic(path, {}, cancelled, samples, error)) {
            state.SkipWithError(("cannot decode " + path + ": " + error).c_str());
            break;
        }
        bytes = samples.size();
    }
    state.counters["MiB held"] = static_cast<double>(bytes) / 1048576.0;
    state.counters["seconds of music"] = static_cast<double>(bytes) / (44100.0 * 4);
}
BENCHMARK(BM_DecodeHomeMusic)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
