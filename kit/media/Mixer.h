#pragma once
#include <memory>
#include <string>

#include "kit/base/FrameLoop.h"
#include "kit/media/Playback.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace kit::mixer {

// Decoded audio shared by a Sound and every channel playing it, so it lives until the last of
// them lets go. A part of an effect (a play from a start time) keeps its whole alive.
struct AudioData {
    Mix_Chunk* chunk = nullptr;
    // Music is either decoded into memory whenever it starts to play (WAV and MP3) or, in
    // other formats, streamed from its file.
    std::string musicFile;
    _Mix_Music* music = nullptr;
    std::shared_ptr<const AudioData> whole;
    uint64_t session = 0;

    AudioData() = default;
    AudioData(const AudioData&) = delete;
    AudioData& operator=(const AudioData&) = delete;
    ~AudioData();
};

// Every function here runs on the main thread. The mixer's own callbacks touch atomics and the
// playing music's own position only.

// Opens the audio device on first use. False (after one trace line) when it cannot be opened.
bool ensureOpen();

// Null, after one trace line, when the file is missing or cannot be decoded.
std::shared_ptr<const AudioData> loadEffect(const std::string& path);
std::shared_ptr<const AudioData> loadMusic(const std::string& path);

// The effect from startMs on; null when it starts at or past the end.
std::shared_ptr<const AudioData> effectFrom(const std::shared_ptr<const AudioData>& whole,
                                            double startMs);

// A Playback of Kind::None when nothing could start.
Playback playEffect(std::shared_ptr<const AudioData> effect, int plays);
// Music decoded into memory starts once decoded (on a thread of its own, while the audio plays
// on) and repeats seamlessly from memory; its samples are freed when the playback ends.
Playback playMusic(std::shared_ptr<const AudioData> music, int plays, double startMs);

bool isPlaying(const Playback& playback);
void stop(const Playback& playback);

// Gives back the audio of playbacks that have ended.
void poll();
// Bytes of decoded music samples held in memory (for tests and figures).
size_t musicBytesHeld();
// True while a music is being decoded (or waits to be).
bool musicDecoding();
// Stops everything and closes the device; the next use opens it again.
void shutdown();

// The sound's share of every frame: finished audio is given back; a reset (a stage torn down)
// closes the device.
kit::FrameStep frameStep();

}  // namespace kit::mixer
