/*
 * Writes test sound files (a square-wave WAV, silent MP3 frames, and a tone MP3 made by the lame
 * encoder) and meters what the SDL_mixer post-mix hook sends out. The hook runs on the audio
 * thread and shares atomic counters with the test thread, which reads them through audibleMs,
 * audibleSpanMs and waitForNextMix. startAudibleMeter clears the counters before it installs the
 * hook.
 */
#include "support/AudioTestFiles.h"

#include <SDL2/SDL_mixer.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace audiotest {
namespace {

constexpr int kRate = 44100;
std::atomic<int64_t> audibleFrames{0};
// Frames counted since the reset, and the first and last audible one among them (-1: none).
std::atomic<int64_t> meteredFrames{0};
std::atomic<int64_t> firstAudible{-1};
std::atomic<int64_t> lastAudible{-1};
std::atomic<int64_t> mixes{0};

void countAudible(void*, Uint8* stream, int length) {
    // The mixer was opened as 16-bit stereo.
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    // Each 16-bit stereo frame is 4 bytes. fetch_add reserves the frame numbers base to
    // base+frames-1, so numbering runs on across buffers: a second 1024-frame buffer starts at
    // 1024.
    const int frames = length / 4;
    const int64_t base = meteredFrames.fetch_add(frames);
    int64_t audible = 0;
    for (int i = 0; i < frames; ++i) {
        if (samples[2 * i] != 0 || samples[2 * i + 1] != 0) {
            ++audible;
            int64_t unset = -1;
            // Only the first audible frame since the reset replaces -1; later ones fail the
            // exchange and leave it alone.
            firstAudible.compare_exchange_strong(unset, base + i);
            lastAudible.store(base + i);
        }
    }
    audibleFrames += audible;
    mixes.fetch_add(1);
}

void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sound-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp rewrites the XXXXXX in place, which is why it gets a writable, NUL-terminated copy
    // of the pattern.
    path_ = mkdtemp(buffer.data());
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void writeToneWav(const std::string& path, int milliseconds) {
    // Integer division makes this 44 frames per millisecond: 100 ms gives 4400 frames and 17,600
    // data bytes.
    const uint32_t frames = static_cast<uint32_t>(kRate / 1000 * milliseconds);
    const uint32_t dataBytes = frames * 4;
    std::string out = "RIFF";
    // The RIFF size counts everything after its own 8 bytes: the 36 header bytes that follow, plus
    // the samples.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 2);
    put32(out, kRate);
    put32(out, kRate * 4);
    put16(out, 4);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        // Flips every 50 frames, a 100-frame period (441 Hz at 44.1 kHz); -8000 is stored as its
        // two's-complement bit pattern.
        const uint16_t sample = (i / 50) % 2 ? 8000 : static_cast<uint16_t>(-8000);
        put16(out, sample);
        put16(out, sample);
    }
    writeBytes(path, out);
}

void writeSilentMp3(const std::string& path, int frames) {
    // 128 kbit/s at 44.1 kHz without padding gives 417-byte frames; zero side information
    // and zero main data decode to silence.
    std::string out;
    for (int i = 0; i < frames; ++i) {
        out += std::string("\xFF\xFB\x90\x04", 4);
        out += std::string(413, '\0');
    }
    writeBytes(path, out);
}

bool writeToneMp3(const std::string& path, int milliseconds) {
    const std::string wav = path + ".wav";
    writeToneWav(wav, milliseconds);
    // The WAV sits beside the target and is removed whether or not the encoder succeeded.
    const std::string command = "lame --quiet -b 192 '" + wav + "' '" + path + "'";
    const bool ok = std::system(command.c_str()) == 0;
    std::remove(wav.c_str());
    return ok;
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void startAudibleMeter() {
    resetAudibleMeter();
    Mix_SetPostMix(countAudible, nullptr);
}

int audibleMs() {
    return static_cast<int>(audibleFrames.load() * 1000 / kRate);
}

void waitForNextMix() {
    const int64_t seen = mixes.load();
    // Polls every 2 ms at most 500 times, so it gives up after about a second without a new mix.
    for (int i = 0; i < 500 && mixes.load() == seen; ++i) usleep(2000);
}

int audibleSpanMs() {
    const int64_t first = firstAudible.load();
    if (first < 0) return 0;
    // The count is inclusive: first 0 and last 44099 give 44,100 frames, which is 1000 ms.
    return static_cast<int>((lastAudible.load() - first + 1) * 1000 / kRate);
}

void resetAudibleMeter() {
    audibleFrames = 0;
    firstAudible = -1;
    lastAudible = -1;
}

}  // namespace audiotest
