#include "kit/media/Mixer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <array>
#include <atomic>
#include <cmath>

#include "kit/base/Trace.h"
#include "kit/media/MixerLibrary.h"

namespace kit::mixer {
namespace {

constexpr int kChannels = 32;
constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;

// Owner token of the playback on each mixer channel and on the music stream, 0 when idle.
// The main thread sets a token just before it starts a playback; the mixer's finish callbacks
// clear it on the audio thread (or inside a halt). Constant-initialised, so they stay valid for
// callbacks that come late in the process's exit.
constinit std::array<std::atomic<uint64_t>, kChannels> channelOwner{};
constinit std::atomic<uint64_t> musicOwner{0};
constinit std::atomic<bool> somethingEnded{false};

void onChannelFinished(int channel) {
    if (channel >= 0 && channel < kChannels) channelOwner[channel].store(0);
    somethingEnded.store(true);
    kit::FrameLoop::wake();
}

void onMusicFinished() {
    musicOwner.store(0);
    somethingEnded.store(true);
    kit::FrameLoop::wake();
}

enum class Device { Closed, Open, Failed };

// Main-thread state. Never destroyed: audio data held here must not be freed behind a mixer
// that may still be running while the process exits.
struct State {
    Device device = Device::Closed;
    uint64_t session = 1;
    uint64_t nextOwner = 1;
    int rate = kRate;
    int frameBytes = 4;
    std::array<std::shared_ptr<const AudioData>, kChannels> effectHeld;
    std::shared_ptr<const AudioData> musicHeld;
};

// SDL_mixer, once the device has been asked for.
const MixerLibrary* mix = nullptr;

State& state() {
    static State* s = new State;
    return *s;
}

std::string lastError() {
    std::string error = SDL_GetError();
    return error.empty() ? std::string() : " (" + error + ")";
}

void releaseFinished() {
    State& s = state();
    for (int i = 0; i < kChannels; ++i) {
        if (s.effectHeld[i] && channelOwner[i].load() == 0) s.effectHeld[i].reset();
    }
    if (s.musicHeld && musicOwner.load() == 0) s.musicHeld.reset();
}

bool usable(const std::shared_ptr<const AudioData>& data) {
    const State& s = state();
    return data && s.device == Device::Open && data->session == s.session;
}

}  // namespace

AudioData::~AudioData() {
    if (chunk) mix->FreeChunk(chunk);
    if (music) mix->FreeMusic(music);
}

bool ensureOpen() {
    State& s = state();
    if (s.device != Device::Closed) return s.device == Device::Open;
    mix = mixerLibrary();
    if (!mix) {
        s.device = Device::Failed;
        return false;
    }
    SDL_ClearError();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        kit::trace("Sounds are off: the audio system did not start" + lastError());
        s.device = Device::Failed;
        return false;
    }
    if ((mix->Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        kit::trace("MP3 sounds cannot be decoded" + lastError());
    }
    if (mix->OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        kit::trace("Sounds are off: the audio device could not be opened" + lastError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.device = Device::Failed;
        return false;
    }
    mix->AllocateChannels(kChannels);
    mix->ChannelFinished(onChannelFinished);
    mix->HookMusicFinished(onMusicFinished);
    int rate = kRate;
    Uint16 format = MIX_DEFAULT_FORMAT;
    int channels = 2;
    mix->QuerySpec(&rate, &format, &channels);
    s.rate = rate;
    s.frameBytes = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    s.device = Device::Open;
    return true;
}

std::shared_ptr<const AudioData> loadEffect(const std::string& path) {
    if (!ensureOpen()) return nullptr;
    SDL_ClearError();
    Mix_Chunk* chunk = mix->LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!chunk) {
        kit::trace("Sound could not be loaded: " + path + lastError());
        return nullptr;
    }
    auto data = std::make_shared<AudioData>();
    data->chunk = chunk;
    data->session = state().session;
    return data;
}

std::shared_ptr<const AudioData> loadMusic(const std::string& path) {
    if (!ensureOpen()) return nullptr;
    SDL_ClearError();
    Mix_Music* music = mix->LoadMUS(path.c_str());
    if (!music) {
        kit::trace("Music could not be loaded: " + path + lastError());
        return nullptr;
    }
    auto data = std::make_shared<AudioData>();
    data->music = music;
    data->session = state().session;
    return data;
}

std::shared_ptr<const AudioData> effectFrom(const std::shared_ptr<const AudioData>& whole,
                                            double startMs) {
    if (!usable(whole) || !whole->chunk) return nullptr;
    if (!(startMs > 0)) return whole;
    const State& s = state();
    const double totalFrames = static_cast<double>(whole->chunk->alen / s.frameBytes);
    const double skipFrames = std::floor(startMs * s.rate / 1000.0);
    if (skipFrames >= totalFrames) return nullptr;
    const Uint32 offset = static_cast<Uint32>(skipFrames) * static_cast<Uint32>(s.frameBytes);
    Mix_Chunk* part = mix->QuickLoad_RAW(whole->chunk->abuf + offset, whole->chunk->alen - offset);
    if (!part) return nullptr;
    auto data = std::make_shared<AudioData>();
    data->chunk = part;
    data->whole = whole;
    data->session = whole->session;
    return data;
}

Playback playEffect(std::shared_ptr<const AudioData> effect, int plays) {
    // An empty chunk would never report its end and hold its channel for good.
    if (!usable(effect) || !effect->chunk || effect->chunk->alen == 0) return {};
    State& s = state();
    for (int i = 0; i < kChannels; ++i) {
        if (channelOwner[i].load() != 0) continue;
        const uint64_t owner = s.nextOwner++;
        channelOwner[i].store(owner);
        // A channel plays its chunk once more than the loop count it is given.
        if (mix->PlayChannelTimed(i, effect->chunk, plays - 1, -1) != i) {
            channelOwner[i].store(0);
            kit::trace("Sound could not be played" + lastError());
            return {};
        }
        s.effectHeld[i] = std::move(effect);
        return {Playback::Kind::Effect, i, owner};
    }
    return {};
}

Playback playMusic(std::shared_ptr<const AudioData> music, int plays, double startMs) {
    if (!usable(music) || !music->music) return {};
    State& s = state();
    // There is one music stream. Halting first runs the finish hook for the old owner now;
    // starting over a playing stream would replace it without any hook.
    mix->HaltMusic();
    const uint64_t owner = s.nextOwner++;
    musicOwner.store(owner);
    // The stream counts total plays (0 and 1 both mean once).
    int result = -1;
    if (startMs > 0) result = mix->FadeInMusicPos(music->music, plays, 0, startMs / 1000.0);
    if (result != 0) result = mix->PlayMusic(music->music, plays);
    if (result != 0) {
        musicOwner.store(0);
        kit::trace("Music could not be played" + lastError());
        return {};
    }
    s.musicHeld = std::move(music);
    return {Playback::Kind::Music, 0, owner};
}

bool isPlaying(const Playback& playback) {
    switch (playback.kind) {
        case Playback::Kind::Effect:
            return channelOwner[playback.channel].load() == playback.owner;
        case Playback::Kind::Music:
            return musicOwner.load() == playback.owner;
        case Playback::Kind::None:
            break;
    }
    return false;
}

void stop(const Playback& playback) {
    // Playbacks only start on this thread, so a resource still owned here cannot pass to a
    // newer playback before the halt below; if it ends on its own meanwhile, the halt is a no-op.
    if (!isPlaying(playback)) return;
    if (playback.kind == Playback::Kind::Effect) {
        mix->HaltChannel(playback.channel);
    } else {
        mix->HaltMusic();
    }
    releaseFinished();
}

void poll() {
    // A plain read first: the exchange's locked write costs more than the rest of an idle poll.
    if (somethingEnded.load(std::memory_order_relaxed) && somethingEnded.exchange(false)) {
        releaseFinished();
    }
}

kit::FrameStep frameStep() {
    // A playback that ends wakes the frame loop (see onChannelFinished), so nothing is due
    // until one has.
    return {"sound", [](int64_t) { poll(); }, [] { shutdown(); },
            [](int64_t now) {
                return somethingEnded.load(std::memory_order_relaxed) ? now
                                                                      : kit::FrameLoop::kNothingDue;
            }};
}

void shutdown() {
    State& s = state();
    if (s.device == Device::Open) {
        mix->HaltMusic();
        mix->HaltChannel(-1);
        releaseFinished();
        mix->ChannelFinished(nullptr);
        mix->HookMusicFinished(nullptr);
        mix->CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    for (auto& owner : channelOwner) owner.store(0);
    musicOwner.store(0);
    for (auto& held : s.effectHeld) held.reset();
    s.musicHeld.reset();
    s.device = Device::Closed;
    ++s.session;
}

}  // namespace kit::mixer
