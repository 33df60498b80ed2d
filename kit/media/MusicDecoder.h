#pragma once
#include <SDL2/SDL_audio.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "kit/media/SampleBuffer.h"

namespace kit::mixer {

// The sample layout the audio device was opened with.
struct DeviceFormat {
    int rate = 44100;
    SDL_AudioFormat format = AUDIO_S16SYS;
    int channels = 2;
};

// Whether decodeMusic reads this file: a WAV or an MP3 (judged by its first bytes).
bool decodesIntoMemory(const std::string& path);

// Decodes a whole WAV or MP3 file into samples laid out for the device. Safe on any thread:
// it uses neither the mixer nor its lock, so the audio thread plays on meanwhile. Gives up,
// returning false with an empty `error`, as soon as `cancelled` turns true.
bool decodeMusic(const std::string& path, const DeviceFormat& device,
                 const std::atomic<bool>& cancelled, SampleBuffer& out, std::string& error);

}  // namespace kit::mixer
