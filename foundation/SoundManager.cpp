#include "foundation/SoundManager.h"

#include "foundation/Assets.h"

namespace wavelorn {

SoundManager* SoundManager::getInstance() {
    // Never destroyed: channels may still be playing when the process ends.
    static SoundManager* instance = new SoundManager();
    return instance;
}

SoundManager::SoundManager() {
    initialize();
}

void SoundManager::initialize() {
    loadSoundCache = {};
}

void SoundManager::empty() {
    stopSound();
    loadSoundCache = {};
}

void SoundManager::stopSound() {
    if (soundChannel) soundChannel->stop();
}

void SoundManager::removeSound(const std::string& id) {
    loadSoundCache.erase(id);
}

void SoundManager::playSound(const std::string& id, int loops, bool useCache) {
    if (id.empty()) return;
    std::shared_ptr<kit::Sound> next;
    if (useCache) {
        auto cached = loadSoundCache.find(id);
        if (cached != loadSoundCache.end()) {
            next = cached->second;
        } else {
            next = Assets::getSound(id);
            if (next) loadSoundCache[id] = next;
        }
    } else {
        next = Assets::getSound(id);
    }
    // The lookup has written its trace line; there is nothing to play.
    if (!next) return;
    sound = next;
    soundChannel = sound->play(0, loops);
}

}  // namespace wavelorn
