#pragma once
#include <memory>
#include <string>

#include "kit/media/SoundChannel.h"

namespace kit {

namespace mixer {
struct AudioData;
}

// A sound read from a WAV or MP3 file. Effects are decoded into memory and any number of their
// plays overlap; music is decoded into memory for each play (and freed when it ends), and one
// music plays at a time (a new music play ends the one before). A file that is missing or cannot be
// decoded gives a sound that plays nothing, after one trace line.
class Sound {
  public:
    explicit Sound(const std::string& path, bool playAsMusic = false);

    // Starts at once (a music as soon as it is decoded, a fraction of a second later),
    // startTime milliseconds into the sound, and plays it max(1, loops) times (each repeat from
    // startTime again for effects, from the beginning for music). Never null: when nothing can
    // play, the channel has already ended.
    std::shared_ptr<SoundChannel> play(double startTime = 0, int loops = 0);

    const std::string& path() const { return path_; }
    bool isMusic() const { return isMusic_; }
    // False when the file could not be read or there is no audio device.
    bool hasAudio() const { return data_ != nullptr; }

  private:
    std::string path_;
    bool isMusic_;
    std::shared_ptr<const mixer::AudioData> data_;
};

}  // namespace kit
