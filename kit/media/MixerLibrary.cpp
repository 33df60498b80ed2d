/*
 * Loads SDL_mixer at run time with dlopen and uses dlsym to fill one static table of its function
 * pointers by name. mixerLibrary keeps the first result of open in a function-local static. The
 * load, the lookups and any trace line therefore happen once, and every later call returns the
 * same pointer or null. A failed load or a missing symbol turns sound off instead of stopping the
 * program.
 */
#include "kit/media/MixerLibrary.h"

#include <dlfcn.h>

#include <string>

#include "kit/base/Trace.h"

namespace kit::mixer {

namespace {

// The soname that the installed SDL_mixer's development files link against.
constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

// Looks up one symbol and stores it in fn. When the symbol is absent, it records the name in
// missing so the caller's trace can name it. Returns whether it was found.
template <class F>
bool resolve(void* handle, const char* name, F& fn, std::string& missing) {
    fn = reinterpret_cast<F>(dlsym(handle, name));
    if (!fn) missing = name;
    return fn != nullptr;
}

const MixerLibrary* open() {
    // RTLD_NOW resolves the library's own dependencies at load, so an incomplete install fails
    // here and not at a later call. RTLD_LOCAL keeps its symbols out of the global namespace.
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        trace(std::string("Sounds are off: ") + kSoname + " cannot be loaded" +
              (why ? std::string(" (") + why + ")" : std::string()));
        return nullptr;
    }
    static MixerLibrary lib;
    std::string missing;
    // The && chain stops at the first absent symbol, so missing holds exactly that name. Entries
    // already filled stay in the static table, but its address is never handed out because null is
    // returned.
    const bool ok = resolve(handle, "Mix_Init", lib.Init, missing) &&
                    resolve(handle, "Mix_OpenAudio", lib.OpenAudio, missing) &&
                    resolve(handle, "Mix_CloseAudio", lib.CloseAudio, missing) &&
                    resolve(handle, "Mix_QuerySpec", lib.QuerySpec, missing) &&
                    resolve(handle, "Mix_AllocateChannels", lib.AllocateChannels, missing) &&
                    resolve(handle, "Mix_ChannelFinished", lib.ChannelFinished, missing) &&
                    resolve(handle, "Mix_HookMusicFinished", lib.HookMusicFinished, missing) &&
                    resolve(handle, "Mix_HookMusic", lib.HookMusic, missing) &&
                    resolve(handle, "Mix_LoadWAV_RW", lib.LoadWAV_RW, missing) &&
                    resolve(handle, "Mix_LoadMUS", lib.LoadMUS, missing) &&
                    resolve(handle, "Mix_GetMusicType", lib.GetMusicType, missing) &&
                    resolve(handle, "Mix_QuickLoad_RAW", lib.QuickLoad_RAW, missing) &&
                    resolve(handle, "Mix_FreeChunk", lib.FreeChunk, missing) &&
                    resolve(handle, "Mix_FreeMusic", lib.FreeMusic, missing) &&
                    resolve(handle, "Mix_PlayChannelTimed", lib.PlayChannelTimed, missing) &&
                    resolve(handle, "Mix_PlayMusic", lib.PlayMusic, missing) &&
                    resolve(handle, "Mix_FadeInMusicPos", lib.FadeInMusicPos, missing) &&
                    resolve(handle, "Mix_HaltChannel", lib.HaltChannel, missing) &&
                    resolve(handle, "Mix_HaltMusic", lib.HaltMusic, missing);
    if (!ok) {
        trace(std::string("Sounds are off: ") + kSoname + " has no " + missing);
        return nullptr;
    }
    // Never closed: its audio thread may still run while the process exits.
    return &lib;
}

}  // namespace

const MixerLibrary* mixerLibrary() {
    static const MixerLibrary* lib = open();
    return lib;
}

}  // namespace kit::mixer
