#pragma once
#include "kit/media/Playback.h"

namespace kit {

// One playback of a Sound. Dropping the channel lets the sound play on; stop() ends it.
class SoundChannel {
  public:
    SoundChannel() = default;  // a channel that has already ended
    explicit SoundChannel(mixer::Playback playback) : playback_(playback) {}

    // Ends this playback only. Harmless when it has ended, was stopped before, or its mixer
    // channel or the music stream has since passed to a newer playback.
    void stop();

    // True until the playback has played all its loops or was stopped.
    bool isPlaying() const;

  private:
    mixer::Playback playback_;
};

}  // namespace kit
