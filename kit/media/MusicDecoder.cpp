/*
 * Decodes a whole WAV or MP3 file into a SampleBuffer in the audio device's layout. kindOf sniffs
 * the first bytes to pick a path. WAV goes through SDL's loader, and MP3 goes through libmpg123,
 * read in 64 KiB pieces. Both end in convert, which runs SDL's conversion in place in the same
 * buffer. Any other file is refused. decodeMusic clears the buffer on every failure, so callers
 * see complete samples or none.
 */
#include "kit/media/MusicDecoder.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "kit/media/Mpg123Library.h"

namespace kit::mixer {

namespace {

enum class FileKind { Other, Wav, Mp3 };

// A WAV starts with RIFF and has WAVE at byte 8. An MP3 starts with an ID3 tag or directly with a
// frame header, whose first byte is all ones and whose second byte has its top three bits set. An
// unopenable or too-short file counts as Other.
FileKind kindOf(const std::string& path) {
    unsigned char head[12] = {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return FileKind::Other;
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (got >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) {
        return FileKind::Wav;
    }
    if (got >= 3 && std::memcmp(head, "ID3", 3) == 0) return FileKind::Mp3;
    if (got >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0) return FileKind::Mp3;
    return FileKind::Other;
}

// Converts `samples` (in `format`, `channels` and `rate`) in place into the device's layout.
bool convert(SampleBuffer& samples, SDL_AudioFormat format, int channels, int rate,
             const DeviceFormat& device, std::string& error) {
    SDL_AudioCVT cvt;
    const int built =
        SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, device.format,
                          static_cast<Uint8>(device.channels), device.rate);
    if (built < 0) {
        error = SDL_GetError();
        return false;
    }
    // Zero from SDL_BuildAudioCVT means the formats already match, so the samples stay as they
    // are.
    if (built == 0) return true;
    const size_t length = samples.size();
    // The in-place conversion may need len_mult times the input bytes, so the buffer grows first,
    // with zero bytes. Afterwards only len_cvt bytes are valid, and the rest is cut off and its
    // pages returned.
    if (!samples.resize(length * static_cast<size_t>(cvt.len_mult))) {
        error = "out of memory";
        return false;
    }
    cvt.buf = samples.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) {
        error = SDL_GetError();
        return false;
    }
    samples.resize(static_cast<size_t>(cvt.len_cvt));
    samples.shrinkToFit();
    return true;
}

bool decodeWav(const std::string& path, const DeviceFormat& device, SampleBuffer& out,
               std::string& error) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1, &spec, &buffer, &length)) {
        error = SDL_GetError();
        return false;
    }
    // SDL's buffer is copied into the page-backed one and freed at once, so only the copy outlives
    // this call.
    const bool copied = out.append(buffer, length);
    SDL_FreeWAV(buffer);
    if (!copied) {
        error = "out of memory";
        return false;
    }
    return convert(out, spec.format, spec.channels, spec.freq, device, error);
}

struct HandleCloser {
    const Mpg123Library* lib;
    void operator()(mpg123_handle* handle) const {
        lib->close(handle);
        lib->deleteHandle(handle);
    }
};

bool decodeMp3(const std::string& path, const DeviceFormat& device,
               const std::atomic<bool>& cancelled, SampleBuffer& out, std::string& error) {
    const char* why = nullptr;
    const Mpg123Library* lib = mpg123Library(&why);
    if (!lib) {
        error = why;
        return false;
    }
    int status = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleCloser> handle(lib->newHandle(nullptr, &status),
                                                        HandleCloser{lib});
    if (!handle) {
        error = lib->plainStrerror(status);
        return false;
    }
    mpg123_handle* mh = handle.get();
    lib->param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (lib->open(mh, path.c_str()) != MPG123_OK ||
        lib->getformat(mh, &rate, &channels, &encoding) != MPG123_OK) {
        error = lib->strerror(mh);
        return false;
    }
    // Keep the stream's own rate and channels, as 16-bit samples; SDL converts from there.
    lib->formatNone(mh);
    if (lib->format(mh, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK) {
        error = lib->strerror(mh);
        return false;
    }
    // The length (from the encoder's info frame, or a scan) sizes the buffer once.
    const size_t frameBytes = static_cast<size_t>(channels) * 2;
    // A frame here is one sample per channel, two bytes each. For example, stereo gives 4 bytes,
    // so 10 seconds at 44100 Hz reserves 1,764,000 bytes. Without a length the buffer grows as
    // pieces arrive.
    if (lib->scan(mh) == MPG123_OK) {
        const off_t frames = lib->length(mh);
        if (frames > 0) out.reserve(static_cast<size_t>(frames) * frameBytes);
    }
    std::vector<uint8_t> piece(64 * 1024);
    while (true) {
        // Checked before each piece, so a cancel takes effect within one 64 KiB read. error stays
        // empty, which tells a cancel from a failure.
        if (cancelled.load(std::memory_order_relaxed)) return false;
        size_t done = 0;
        status = lib->read(mh, piece.data(), piece.size(), &done);
        // The bytes are kept before the status is examined, so data delivered together with DONE
        // or NEW_FORMAT is not lost.
        if (!out.append(piece.data(), done)) {
            error = "out of memory";
            return false;
        }
        if (status == MPG123_DONE) break;
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT) {
            error = lib->strerror(mh);
            return false;
        }
        // An OK read that delivered nothing also ends the loop, so it cannot spin forever.
        if (status == MPG123_OK && done == 0) break;
    }
    if (out.empty()) {
        error = "no audio";
        return false;
    }
    out.shrinkToFit();
    return convert(out, AUDIO_S16SYS, channels, static_cast<int>(rate), device, error);
}

}  // namespace

bool decodesIntoMemory(const std::string& path) {
    return kindOf(path) != FileKind::Other;
}

bool decodeMusic(const std::string& path, const DeviceFormat& device,
                 const std::atomic<bool>& cancelled, SampleBuffer& out, std::string& error) {
    out.clear();
    error.clear();
    bool ok = false;
    switch (kindOf(path)) {
        case FileKind::Wav:
            ok = decodeWav(path, device, out, error);
            break;
        case FileKind::Mp3:
            ok = decodeMp3(path, device, cancelled, out, error);
            break;
        case FileKind::Other:
            error = "neither WAV nor MP3";
            break;
    }
    if (!ok) out.clear();
    return ok;
}

}  // namespace kit::mixer
