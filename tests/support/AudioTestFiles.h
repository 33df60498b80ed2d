#pragma once
#include <filesystem>
#include <string>

namespace audiotest {

// A fresh folder under the system's temp folder, removed with its files on destruction.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// 16-bit stereo 44.1 kHz PCM square wave: no sample is ever zero, so every mixed frame that
// carries it is audible.
void writeToneWav(const std::string& path, int milliseconds);

// MPEG-1 layer III frames of silence (1152 samples each at 44.1 kHz).
void writeSilentMp3(const std::string& path, int frames);

// The tone of writeToneWav encoded by the lame encoder, whose info frame lets the decoder give
// back exactly the samples encoded. False when the encoder could not run.
bool writeToneMp3(const std::string& path, int milliseconds);

void writeBytes(const std::string& path, const std::string& bytes);

// Counts the frames the mixer sends to the device that are not silent, in milliseconds.
// Exact, whatever the scheduling of the audio thread.
void startAudibleMeter();
int audibleMs();
// Waits until the meter has counted one more mixed buffer. A playback ends inside the mix of
// its last buffer, before the meter sees that buffer.
void waitForNextMix();
// From the first audible frame to the last since the reset, in milliseconds: equal to
// audibleMs() when no silence came in between.
int audibleSpanMs();
void resetAudibleMeter();

}  // namespace audiotest
