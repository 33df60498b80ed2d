// The generated sounds and music: every id of the manifest is there after the build, decodes,
// has a sensible length and sits at the common level without clipping.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "foundation/manifest/AssetManifest.h"

namespace {

namespace fs = std::filesystem;
using wavelorn::AssetType;

const fs::path kRuntime = WAVELORN_RUNTIME_DIR;

std::vector<std::string> idsOf(AssetType type) {
    std::vector<std::string> ids;
    for (const auto& entry : wavelorn::kAssetManifest)
        if (entry.type == type) ids.emplace_back(entry.id);
    return ids;
}

bool isVoice(const std::string& id) {
    return id.rfind("assets/sounds/VO/", 0) == 0;
}

struct Level {
    double peak = 0.0;
    double activeRms = 0.0;  // over the 50 ms windows within 20 dB of the loudest
    std::size_t fullScale = 0;
};

// `samples` holds one channel's (or interleaved) 16-bit values at `rate` frames per second.
Level levelOf(const std::vector<std::int16_t>& samples, int rate, int channels) {
    Level level;
    for (std::int16_t s : samples) {
        level.peak = std::max(level.peak, std::abs(s) / 32768.0);
        if (s >= 32767 || s <= -32767) ++level.fullScale;
    }
    const std::size_t window = static_cast<std::size_t>(rate / 20 * channels);
    std::vector<double> energies;
    for (std::size_t at = 0; at < samples.size(); at += window) {
        const std::size_t end = std::min(samples.size(), at + window);
        double sum = 0.0;
        for (std::size_t i = at; i < end; ++i) {
            const double x = samples[i] / 32768.0;
            sum += x * x;
        }
        energies.push_back(sum / static_cast<double>(end - at));
    }
    if (energies.empty()) return level;
    const double loudest = *std::max_element(energies.begin(), energies.end());
    double sum = 0.0;
    int count = 0;
    for (double e : energies) {
        if (e >= loudest * 0.01) {
            sum += e;
            ++count;
        }
    }
    level.activeRms = std::sqrt(sum / count);
    return level;
}

void expectCommonLevel(const std::string& id, const Level& level, double lowRms, double highRms) {
    EXPECT_EQ(level.fullScale, 0u) << id << " clips";
    EXPECT_LT(level.peak, 0.95) << id;
    EXPECT_GT(level.peak, 0.2) << id << " is nearly silent";
    EXPECT_GE(level.activeRms, lowRms) << id << " is much quieter than the others";
    EXPECT_LE(level.activeRms, highRms) << id << " is much louder than the others";
}

// The share of the energy above 400 Hz, where a tablet's or phone's small speaker plays,
// measured through a fourth-order Butterworth high-pass (two biquads).
double shareAbove400Hz(const std::vector<std::int16_t>& samples, int rate) {
    double all = 0.0, high = 0.0;
    const double w = 2.0 * 3.14159265358979323846 * 400.0 / rate;
    struct Stage {
        double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double run(double x) {
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            return y;
        }
    };
    std::vector<Stage> stages;
    for (double q : {0.5412, 1.3066}) {
        const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w), a0 = 1.0 + alpha;
        stages.push_back({(1.0 + c) / 2.0 / a0, -(1.0 + c) / a0, (1.0 + c) / 2.0 / a0,
                          -2.0 * c / a0, (1.0 - alpha) / a0});
    }
    for (std::int16_t s : samples) {
        double x = s / 32768.0;
        all += x * x;
        for (Stage& stage : stages) x = stage.run(x);
        high += x * x;
    }
    return all > 0.0 ? high / all : 0.0;
}

TEST(SoundsFiles, EverySoundDecodesAsShortPcmAtTheCommonLevel) {
    for (const std::string& id : idsOf(AssetType::Sound)) {
        const fs::path path = kRuntime / id;
        ASSERT_TRUE(fs::exists(path)) << id << " was not generated";
        SDL_AudioSpec spec{};
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        ASSERT_NE(SDL_LoadWAV(path.c_str(), &spec, &buffer, &bytes), nullptr)
            << id << ": " << SDL_GetError();
        std::vector<std::int16_t> samples(bytes / 2);
        SDL_memcpy(samples.data(), buffer, samples.size() * 2);
        SDL_FreeWAV(buffer);

        EXPECT_EQ(spec.format, AUDIO_S16LSB) << id;
        EXPECT_TRUE(spec.freq == 44100 || spec.freq == 22050) << id << " at " << spec.freq;
        const double seconds = static_cast<double>(samples.size()) / spec.channels / spec.freq;
        // Effects are short gestures; a spoken name is one or a few words.
        const double longest = isVoice(id) ? 3.0 : 2.5;
        EXPECT_GE(seconds, 0.3) << id;
        EXPECT_LE(seconds, longest) << id;
        expectCommonLevel(id, levelOf(samples, spec.freq, spec.channels), 0.06, 0.2);
        // A sound all below 400 Hz is close to silent on a small speaker.
        if (!isVoice(id)) {
            const double share = shareAbove400Hz(samples, spec.freq);
            EXPECT_GE(share, 0.1) << id << " has only " << std::round(100.0 * share)
                                  << " % of its energy above 400 Hz";
        }
    }
}

class MusicFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ready_ = SDL_Init(SDL_INIT_AUDIO) == 0 && (Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) != 0 &&
                 Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024) == 0;
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
    static bool ready_;
};
bool MusicFiles::ready_ = false;

TEST_F(MusicFiles, EveryLoopPlaysAsMusicForHalfAMinuteToAMinute) {
    ASSERT_TRUE(ready_) << SDL_GetError();
    for (const std::string& id : idsOf(AssetType::Music)) {
        Mix_Music* music = Mix_LoadMUS((kRuntime / id).c_str());
        ASSERT_NE(music, nullptr) << id << ": " << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3) << id;
        const double seconds = Mix_MusicDuration(music);
        EXPECT_GE(seconds, 30.0) << id;
        EXPECT_LE(seconds, 60.0) << id;
        Mix_FreeMusic(music);
    }
}

// Decoded whole, a loop sits below the effects, does not clip, and runs on from its last
// sample into its first as smoothly as anywhere inside it: no fade and no gap at the seam.
TEST_F(MusicFiles, EveryLoopJoinsItsEndToItsStart) {
    ASSERT_TRUE(ready_) << SDL_GetError();
    for (const std::string& id : idsOf(AssetType::Music)) {
        Mix_Chunk* chunk = Mix_LoadWAV((kRuntime / id).c_str());
        ASSERT_NE(chunk, nullptr) << id << ": " << Mix_GetError();
        std::vector<std::int16_t> samples(chunk->alen / 2);
        SDL_memcpy(samples.data(), chunk->abuf, samples.size() * 2);
        Mix_FreeChunk(chunk);
        ASSERT_GT(samples.size(), 44100u * 2) << id;

        const Level level = levelOf(samples, 44100, 2);
        expectCommonLevel(id, level, 0.04, 0.16);

        // The step from one frame to the next that only 1 % of the music exceeds.
        std::vector<int> steps;
        for (std::size_t i = 2; i < samples.size(); ++i)
            steps.push_back(std::abs(samples[i] - samples[i - 2]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const int bigStep = steps[steps.size() * 99 / 100];
        for (std::size_t channel = 0; channel < 2; ++channel) {
            const int seam = std::abs(samples[channel] - samples[samples.size() - 2 + channel]);
            EXPECT_LE(seam, bigStep) << id << " jumps at the seam";
        }
        // 100 ms either side of the seam carry sound, not a fade to silence.
        const std::size_t edge = 4410 * 2;
        const std::vector<std::int16_t> head(samples.begin(), samples.begin() + edge);
        const std::vector<std::int16_t> tail(samples.end() - edge, samples.end());
        EXPECT_GT(levelOf(head, 44100, 2).activeRms, 0.25 * level.activeRms) << id << " fades in";
        EXPECT_GT(levelOf(tail, 44100, 2).activeRms, 0.25 * level.activeRms) << id << " fades out";
    }
}

// Only the manifest's files: a stray or misspelt name would never be played.
TEST(SoundsFiles, TheSoundFoldersHoldOnlyManifestFiles) {
    std::set<std::string> known;
    for (const auto& entry : wavelorn::kAssetManifest) known.emplace(entry.id);
    for (const char* folder : {"assets/sounds", "assets/music"}) {
        ASSERT_TRUE(fs::is_directory(kRuntime / folder)) << folder;
        for (const auto& file : fs::recursive_directory_iterator(kRuntime / folder)) {
            if (!file.is_regular_file()) continue;
            const std::string id = fs::relative(file.path(), kRuntime).generic_string();
            EXPECT_TRUE(known.count(id)) << id << " is not in the manifest";
        }
    }
}

}  // namespace
