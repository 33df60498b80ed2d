/*
 * Forwards stop and status queries to the mixer with the stored Playback.
 */
#include "kit/media/SoundChannel.h"

#include "kit/media/Mixer.h"

namespace kit {

void SoundChannel::stop() {
    mixer::stop(playback_);
}

bool SoundChannel::isPlaying() const {
    return mixer::isPlaying(playback_);
}

}  // namespace kit
