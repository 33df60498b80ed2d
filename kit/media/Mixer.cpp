#include "kit/media/Mixer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <pthread.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

#include "kit/base/Trace.h"
#include "kit/base/WorkQueue.h"
#include "kit/media/MixerLibrary.h"
#include "kit/media/Mpg123Library.h"
#include "kit/media/MusicDecoder.h"

namespace kit::mixer {
namespace {

constexpr int kChannels = 32;
constexpr int kRate = 44100;
// The audio thread wakes once per buffer, whether anything plays or not: 2048 frames (46 ms)
// halves the wake-ups of 1024 at rest, and an effect still starts within a buffer's time.
constexpr int kBufferFrames = 2048;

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

// Bytes of decoded music alive, wherever they are held, and decodes posted and not yet over.
constinit std::atomic<size_t> musicBytes{0};
constinit std::atomic<int> musicDecodes{0};

// Counts one decode from its posting until its job has run or been dropped.
struct DecodeTicket {
    DecodeTicket() { musicDecodes.fetch_add(1); }
    ~DecodeTicket() { musicDecodes.fetch_sub(1); }
    DecodeTicket(const DecodeTicket&) = delete;
    DecodeTicket& operator=(const DecodeTicket&) = delete;
};

// A music decoded into memory: the decoding thread fills `samples`, then the mixer's music
// hook plays them on the audio thread, looping inside its callback so that the repeats join
// without a gap and no file is decoded while it plays.
struct MemoryMusic {
    enum Stage { Decoding, Ready, Failed };
    uint64_t owner = 0;
    std::string path;
    DeviceFormat device;
    std::atomic<bool> cancelled{false};
    std::atomic<int> stage{Decoding};
    // Written by the decoding thread before `stage` leaves Decoding, only read afterwards.
    SampleBuffer samples;
    std::string error;
    // The audio thread's own once hooked.
    size_t position = 0;
    int playsLeft = 1;
    bool ended = false;

    ~MemoryMusic() { musicBytes.fetch_sub(samples.size()); }
};

void endMemoryMusic(MemoryMusic& music) {
    music.ended = true;
    uint64_t owner = music.owner;
    musicOwner.compare_exchange_strong(owner, 0);
    somethingEnded.store(true);
    kit::FrameLoop::wake();
}

// The mixer's music hook: it runs first in every callback, on a buffer of silence.
void SDLCALL playMemoryMusic(void* arg, Uint8* stream, int length) {
    auto* music = static_cast<MemoryMusic*>(arg);
    if (!music || music->ended) return;
    const int stage = music->stage.load(std::memory_order_acquire);
    if (stage == MemoryMusic::Decoding) return;
    const SampleBuffer& samples = music->samples;
    if (stage == MemoryMusic::Failed || samples.empty()) {
        endMemoryMusic(*music);
        return;
    }
    size_t left = static_cast<size_t>(length);
    while (left > 0) {
        if (music->position >= samples.size()) {
            if (--music->playsLeft <= 0) {
                endMemoryMusic(*music);
                return;
            }
            music->position = 0;
        }
        const size_t n = std::min(left, samples.size() - music->position);
        std::memcpy(stream, samples.data() + music->position, n);
        stream += n;
        left -= n;
        music->position += n;
    }
}

void decodeInto(MemoryMusic& music) {
    // Named for whoever reads the process's threads (the figures script sums CPU by name).
    pthread_setname_np(pthread_self(), "kit-music");
    if (music.cancelled.load()) return;
    SampleBuffer samples;
    std::string error;
    const bool ok = decodeMusic(music.path, music.device, music.cancelled, samples, error);
    if (music.cancelled.load()) return;
    musicBytes.fetch_add(samples.size());
    music.samples = std::move(samples);
    music.error = std::move(error);
    music.stage.store(ok ? MemoryMusic::Ready : MemoryMusic::Failed, std::memory_order_release);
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
    DeviceFormat format;
    std::array<std::shared_ptr<const AudioData>, kChannels> effectHeld;
    std::shared_ptr<const AudioData> musicHeld;
    // The music hooked into the mixer, if it plays from memory.
    std::shared_ptr<MemoryMusic> memoryMusic;
    // One thread decodes music, made with the first music played from memory.
    std::unique_ptr<kit::WorkQueue> decoder;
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

// Unhooks the music played from memory; the mixer's lock makes sure its callback is done with
// it. Its samples go with the last holder (a decode under way gives up at its next piece).
void unhookMemoryMusic() {
    State& s = state();
    if (!s.memoryMusic) return;
    mix->HookMusic(nullptr, nullptr);
    s.memoryMusic->cancelled.store(true);
    s.memoryMusic.reset();
}

void releaseFinished() {
    State& s = state();
    for (int i = 0; i < kChannels; ++i) {
        if (s.effectHeld[i] && channelOwner[i].load() == 0) s.effectHeld[i].reset();
    }
    if (s.memoryMusic && musicOwner.load() != s.memoryMusic->owner) {
        if (s.memoryMusic->stage.load(std::memory_order_acquire) == MemoryMusic::Failed) {
            kit::trace("Music could not be decoded: " + s.memoryMusic->path + " (" +
                       s.memoryMusic->error + ")");
        }
        unhookMemoryMusic();
    }
    if (s.musicHeld && musicOwner.load() == 0) s.musicHeld.reset();
}

bool usable(const std::shared_ptr<const AudioData>& data) {
    const State& s = state();
    return data && s.device == Device::Open && data->session == s.session;
}

}  // namespace

size_t musicBytesHeld() {
    return musicBytes.load();
}

bool musicDecoding() {
    return musicDecodes.load() > 0;
}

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
    s.format = {rate, format, channels};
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
    data->session = state().session;
    // The stream has shown that the file decodes. WAV and MP3 are decoded into memory when
    // they play (MP3 by libmpg123, when it can be opened); other formats stream as they play.
    const bool mp3 = mix->GetMusicType(music) == MUS_MP3;
    const bool wav = mix->GetMusicType(music) == MUS_WAV;
    if ((wav || (mp3 && mpg123Library())) && decodesIntoMemory(path)) {
        mix->FreeMusic(music);
        data->musicFile = path;
    } else {
        data->music = music;
    }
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
    if (!usable(music) || (!music->music && music->musicFile.empty())) return {};
    State& s = state();
    // One music plays at a time. Halting the stream first runs its finish hook for the old
    // owner now; starting over a playing stream would replace it without any hook.
    mix->HaltMusic();
    unhookMemoryMusic();
    const uint64_t owner = s.nextOwner++;
    musicOwner.store(owner);
    if (!music->musicFile.empty()) {
        auto memory = std::make_shared<MemoryMusic>();
        memory->owner = owner;
        memory->path = music->musicFile;
        memory->device = s.format;
        memory->playsLeft = plays;
        // Later plays repeat from the beginning, as a streamed music does.
        if (startMs > 0) {
            memory->position = static_cast<size_t>(std::floor(startMs * s.rate / 1000.0)) *
                               static_cast<size_t>(s.frameBytes);
        }
        if (!s.decoder) s.decoder = std::make_unique<kit::WorkQueue>(1);
        s.decoder->post(
            [memory, ticket = std::make_shared<DecodeTicket>()] { decodeInto(*memory); });
        mix->HookMusic(playMemoryMusic, memory.get());
        s.memoryMusic = std::move(memory);
        s.musicHeld = std::move(music);
        return {Playback::Kind::Music, 0, owner};
    }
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
        uint64_t owner = playback.owner;
        musicOwner.compare_exchange_strong(owner, 0);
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
    if (s.memoryMusic) s.memoryMusic->cancelled.store(true);
    // Waits for a decode under way, which gives up at its next piece.
    s.decoder.reset();
    if (s.device == Device::Open) {
        unhookMemoryMusic();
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
    s.memoryMusic.reset();
    s.device = Device::Closed;
    ++s.session;
}

}  // namespace kit::mixer
