/*
 * Converts between float sample buffers, interleaved 16-bit PCM and RIFF/WAVE byte images, and
 * writes images to disk. toPcm quantises floats, encodeWav wraps the samples in a fixed 44-byte
 * header, decodeWav walks the chunks to recover them, and toMono averages channels back to floats.
 * writeFile writes a ".part" file beside the target and then renames it.
 */
#include "tools/soundgen/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

namespace soundgen {

namespace {

// Low byte first (little-endian); any bits above 0xFFFF are dropped.
void put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void putTag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::uint32_t get16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8);
}

std::uint32_t get32(std::span<const std::uint8_t> b, std::size_t at) {
    return get16(b, at) | (get16(b, at + 2) << 16);
}

bool tagAt(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

// Scales by 32767, so -1 maps to -32767 and -32768 is never produced; 0.5 gives 16383.5, which
// rounds away from zero to 16384.
std::int16_t quantise(float x) {
    const float scaled = std::round(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
    return static_cast<std::int16_t>(scaled);
}

}  // namespace

Bytes encodeWav(const Pcm& pcm) {
    // Two bytes per sample: 1000 stereo frames are 2000 samples, giving 4000 bytes and a RIFF size
    // of 36 + 4000 = 4036.
    const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    const auto channels = static_cast<std::uint32_t>(pcm.channels);
    const auto rate = static_cast<std::uint32_t>(pcm.rate);
    Bytes out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, channels);
    put32(out, rate);
    // Byte rate: 44100 Hz stereo gives 44100 * 2 * 2 = 176400, and the block align below is 4.
    put32(out, rate * channels * 2);
    put16(out, channels * 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    // The cast keeps the two's-complement bits, so -1 is written as FF FF.
    for (std::int16_t s : pcm.samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

std::optional<Pcm> decodeWav(std::span<const std::uint8_t> bytes) {
    if (!tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE")) return std::nullopt;
    Pcm pcm;
    bool haveFormat = false;
    // Chunks start after the 12-byte RIFF header; each has a 4-byte tag and a 4-byte size before
    // its body.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::size_t size = get32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (tagAt(bytes, at, "fmt ")) {
            if (body + 16 > bytes.size()) return std::nullopt;
            // Only format tag 1 with 16 bits per sample (fmt body offset 14) is accepted.
            if (get16(bytes, body) != 1 || get16(bytes, body + 14) != 16) return std::nullopt;
            pcm.channels = static_cast<int>(get16(bytes, body + 2));
            pcm.rate = static_cast<int>(get32(bytes, body + 4));
            if (pcm.channels < 1 || pcm.rate < 1) return std::nullopt;
            haveFormat = true;
        } else if (tagAt(bytes, at, "data")) {
            if (!haveFormat) return std::nullopt;
            // Clamping to the bytes present lets an unfilled size field read to the end; count
            // then drops any partial frame, so 10 stereo bytes give 2 frames and 4 samples.
            const std::size_t available = std::min(size, bytes.size() - body);
            const std::size_t frameBytes = 2 * static_cast<std::size_t>(pcm.channels);
            const std::size_t count = available / frameBytes * pcm.channels;
            pcm.samples.resize(count);
            for (std::size_t i = 0; i < count; ++i)
                pcm.samples[i] = static_cast<std::int16_t>(get16(bytes, body + 2 * i));
            return pcm;
        }
        // An impossible size ends the walk before `at` can run past the image.
        if (size > bytes.size()) break;
        // Chunk bodies of odd size carry one pad byte.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

Pcm toPcm(const Samples& mono, int rate) {
    Pcm pcm{rate, 1, {}};
    pcm.samples.reserve(mono.size());
    for (float x : mono) pcm.samples.push_back(quantise(x));
    return pcm;
}

Pcm toPcm(const Samples& left, const Samples& right, int rate) {
    Pcm pcm{rate, 2, {}};
    // The longer channel is cut to the shorter one's length.
    const std::size_t frames = std::min(left.size(), right.size());
    pcm.samples.reserve(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        pcm.samples.push_back(quantise(left[i]));
        pcm.samples.push_back(quantise(right[i]));
    }
    return pcm;
}

Samples toMono(const Pcm& pcm) {
    // Treats a channel count of zero as one, so the division below is defined.
    const std::size_t channels = static_cast<std::size_t>(std::max(pcm.channels, 1));
    Samples mono(pcm.samples.size() / channels);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        float sum = 0.0f;
        for (std::size_t c = 0; c < channels; ++c) sum += pcm.samples[i * channels + c];
        // Dividing by 32768 maps -32768 to -1.0; a stereo frame of 16384 and 0 gives 16384 / 65536
        // = 0.25.
        mono[i] = sum / (32768.0f * static_cast<float>(channels));
    }
    return mono;
}

bool writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
               std::string& error) {
    std::error_code ec;
    // Errors here are ignored; a missing folder shows up when the file is opened.
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path partial = path.string() + ".part";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            error = "cannot write " + partial.string();
            return false;
        }
    }
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        error = "cannot rename " + partial.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace soundgen
