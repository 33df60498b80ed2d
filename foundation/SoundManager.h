#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "kit/media/Sound.h"
#include "kit/media/SoundChannel.h"

namespace wavelorn {

// Plays short sound effects by asset id and keeps each loaded sound for the next play.
// Plays overlap: nothing is stopped before a new one starts, and only the latest channel is
// remembered.
class SoundManager {
  public:
    // The one instance, made on first use and kept for the whole run.
    static SoundManager* getInstance();

    SoundManager();
    virtual ~SoundManager() = default;

    // Stops the latest channel and forgets every loaded sound.
    virtual void empty();
    // Stops the channel of the latest play, if any.
    virtual void stopSound();
    virtual void removeSound(const std::string& id);
    // Plays the sound of `id` max(1, loops) times. An empty id plays nothing; an id for which
    // the asset lookup has no sound plays nothing and leaves the cache as it was.
    virtual void playSound(const std::string& id, int loops = 0, bool useCache = true);
    virtual void initialize();

    // The sound of the latest play, and the channel it returned.
    std::shared_ptr<kit::Sound> sound;
    std::shared_ptr<kit::SoundChannel> soundChannel;
    // Asset id -> its loaded sound.
    std::unordered_map<std::string, std::shared_ptr<kit::Sound>> loadSoundCache;
};

}  // namespace wavelorn
