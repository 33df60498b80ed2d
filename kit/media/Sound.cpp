/*
 * Loads a file once, as music or as an effect, and returns a fresh SoundChannel for each play,
 * with loops raised to at least one play.
 */
#include "kit/media/Sound.h"

#include <algorithm>

#include "kit/media/Mixer.h"

namespace kit {

Sound::Sound(const std::string& path, bool playAsMusic) : path_(path), isMusic_(playAsMusic) {
    data_ = playAsMusic ? mixer::loadMusic(path) : mixer::loadEffect(path);
}

std::shared_ptr<SoundChannel> Sound::play(double startTime, int loops) {
    const int plays = std::max(1, loops);
    mixer::Playback playback;
    if (isMusic_) {
        playback = mixer::playMusic(data_, plays, startTime);
    } else if (auto effect = mixer::effectFrom(data_, startTime)) {
        playback = mixer::playEffect(std::move(effect), plays);
    }
    return std::make_shared<SoundChannel>(playback);
}

}  // namespace kit
