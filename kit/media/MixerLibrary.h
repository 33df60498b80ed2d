#pragma once
#include <SDL2/SDL_mixer.h>

namespace kit::mixer {

// The functions of SDL_mixer that the kit's sound uses. The library is opened when sound is
// first wanted, not with the program: it pulls in the decoders of a dozen formats (and a
// synthesiser) whose loading would otherwise delay the first picture of every start.
struct MixerLibrary {
    decltype(&::Mix_Init) Init;
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_QuerySpec) QuerySpec;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_ChannelFinished) ChannelFinished;
    decltype(&::Mix_HookMusicFinished) HookMusicFinished;
    decltype(&::Mix_HookMusic) HookMusic;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&::Mix_LoadMUS) LoadMUS;
    decltype(&::Mix_GetMusicType) GetMusicType;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_FreeMusic) FreeMusic;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&::Mix_PlayMusic) PlayMusic;
    decltype(&::Mix_FadeInMusicPos) FadeInMusicPos;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_HaltMusic) HaltMusic;
};

// Opens the library on the first call. Null, after one trace line, when it cannot be opened
// or lacks a function; later calls give the same answer without trying again.
const MixerLibrary* mixerLibrary();

}  // namespace kit::mixer
