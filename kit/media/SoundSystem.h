#pragma once

namespace kit {

// The audio device behind every Sound. It opens on the first Sound; if it cannot be opened,
// one trace line says so and every sound plays nothing.
class SoundSystem {
  public:
    // Frees the audio of playbacks that have ended and whose Sound is gone. The frame loop
    // calls it once per frame; it costs one atomic read when nothing has ended.
    static void poll();

    // Opens the audio device now rather than at the first sound, so that an app can choose a
    // moment when the wait does not show. Does nothing when it is open or could not be opened.
    static void prepare();

    // Stops everything and closes the device. Sounds made before play nothing afterwards; the
    // next new Sound opens the device again.
    static void shutdown();
};

}  // namespace kit
