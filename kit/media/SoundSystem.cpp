/*
 * Static wrappers that pass each call straight to the matching mixer function.
 */
#include "kit/media/SoundSystem.h"

#include "kit/media/Mixer.h"

namespace kit {

void SoundSystem::poll() {
    mixer::poll();
}

void SoundSystem::prepare() {
    mixer::ensureOpen();
}

void SoundSystem::shutdown() {
    mixer::shutdown();
}

}  // namespace kit
