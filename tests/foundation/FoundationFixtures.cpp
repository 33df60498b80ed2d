/*
 * Provides the test fixtures behind FoundationFixtures.h. TraceCapture reroutes kit's trace sink
 * into a vector while it lives. AssetFolder creates a uniquely named temporary folder, resets the
 * asset lookup and points it there, writes PNG, WAV or text files under asset ids, and removes
 * both the setting and the folder when destroyed.
 */
#include "FoundationFixtures.h"

#include <cairo.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "foundation/Assets.h"
#include "kit/base/Trace.h"

namespace foundationtest {

TraceCapture::TraceCapture() {
    // The sink captures this, which stays valid because copying is deleted and the destructor
    // clears the sink.
    kit::setTraceSink([this](const std::string& line) { lines_.push_back(line); });
}

TraceCapture::~TraceCapture() {
    kit::setTraceSink({});
}

AssetFolder::AssetFolder() {
    // The pid separates concurrent test processes and the counter separates folders within one
    // process, for example foundation-assets-1234-0, then -1.
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("foundation-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root_);
    // Resetting before setting the root keeps tables and cached images from an earlier folder out
    // of this one.
    wavelorn::Assets::reset();
    wavelorn::Assets::setAssetRoot(root_.string());
}

AssetFolder::~AssetFolder() {
    wavelorn::Assets::reset();
    // The error_code overload keeps the destructor from throwing if the folder cannot be removed.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

namespace {

void prepare(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
}

// Writes the low bytes of value, least significant first: 0x1234 with 2 bytes appends 0x34, then
// 0x12.
void putLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

void AssetFolder::writePng(const std::string& id, int width, int height,
                           const std::vector<Patch>& patches) {
    testsupport::writePatchedPng(root_ / id, width, height, patches);
}

void AssetFolder::writeWav(const std::string& id, int milliseconds) {
    const int rate = 22050;
    // Integer arithmetic truncates: 100 ms gives 22050 * 100 / 1000 = 2205 samples.
    const int samples = rate * milliseconds / 1000;
    std::string data;
    for (int i = 0; i < samples; ++i) {
        // A 440 Hz square wave at ±0.4 of full scale; 0.4 * 32767 truncates to 13106, and going
        // through int16 to uint16 keeps the two's-complement bits of negative samples.
        const double s = std::sin(2 * M_PI * 440.0 * i / rate) > 0 ? 0.4 : -0.4;
        putLe(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 32767)), 2);
    }
    std::string wav = "RIFF";
    // The RIFF size covers the 36 header bytes that follow this field, plus the sample data.
    putLe(wav, 36 + static_cast<std::uint32_t>(data.size()), 4);
    wav += "WAVEfmt ";
    putLe(wav, 16, 4);
    putLe(wav, 1, 2);  // PCM
    putLe(wav, 1, 2);  // mono
    putLe(wav, rate, 4);
    // Byte rate and block alignment both use 2 bytes per frame, from 16-bit samples on one
    // channel.
    putLe(wav, rate * 2, 4);
    putLe(wav, 2, 2);
    putLe(wav, 16, 2);
    wav += "data";
    putLe(wav, static_cast<std::uint32_t>(data.size()), 4);
    wav += data;
    writeText(id, wav);
}

void AssetFolder::writeText(const std::string& id, const std::string& content) {
    const auto file = root_ / id;
    prepare(file);
    // Binary mode writes the WAV bytes unchanged.
    std::ofstream(file, std::ios::binary) << content;
}

void AssetFolder::remove(const std::string& id) {
    std::filesystem::remove(root_ / id);
}

}  // namespace foundationtest
