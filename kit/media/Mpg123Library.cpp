/*
 * Loads libmpg123 at run time, resolves the decoding functions into one static table and runs
 * mpg123_init once. Unlike the SDL_mixer loader it writes no trace. The reason for a failure is
 * kept in an Opened record beside the table. mpg123Library hands out both from a function-local
 * static, so every caller, on any thread, gets the answer of a single attempt.
 */
#include "kit/media/Mpg123Library.h"

#include <dlfcn.h>

#include <string>

namespace kit::mixer {

namespace {

constexpr const char* kSoname = "libmpg123.so.0";

template <class F>
bool resolve(void* handle, const char* name, F& fn, std::string& missing) {
    fn = reinterpret_cast<F>(dlsym(handle, name));
    if (!fn) missing = name;
    return fn != nullptr;
}

// Result of the one attempt: the table when it is usable, otherwise null with why saying what
// failed.
struct Opened {
    const Mpg123Library* library = nullptr;
    std::string why;
};

Opened open() {
    Opened result;
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        result.why = std::string(kSoname) + " cannot be loaded" +
                     (error ? std::string(" (") + error + ")" : std::string());
        return result;
    }
    static Mpg123Library lib;
    std::string missing;
    const bool ok = resolve(handle, "mpg123_init", lib.init, missing) &&
                    resolve(handle, "mpg123_new", lib.newHandle, missing) &&
                    resolve(handle, "mpg123_delete", lib.deleteHandle, missing) &&
                    resolve(handle, "mpg123_param", lib.param, missing) &&
                    resolve(handle, "mpg123_open", lib.open, missing) &&
                    resolve(handle, "mpg123_close", lib.close, missing) &&
                    resolve(handle, "mpg123_getformat", lib.getformat, missing) &&
                    resolve(handle, "mpg123_format_none", lib.formatNone, missing) &&
                    resolve(handle, "mpg123_format", lib.format, missing) &&
                    resolve(handle, "mpg123_scan", lib.scan, missing) &&
                    resolve(handle, "mpg123_length", lib.length, missing) &&
                    resolve(handle, "mpg123_read", lib.read, missing) &&
                    resolve(handle, "mpg123_strerror", lib.strerror, missing) &&
                    resolve(handle, "mpg123_plain_strerror", lib.plainStrerror, missing);
    if (!ok) {
        result.why = std::string(kSoname) + " has no " + missing;
        return result;
    }
    // mpg123_init must succeed before any handle is made. A failure here leaves the library unused
    // even though every symbol was found.
    if (lib.init() != MPG123_OK) {
        result.why = std::string(kSoname) + " did not start";
        return result;
    }
    // Never closed: SDL_mixer shares it.
    result.library = &lib;
    return result;
}

}  // namespace

const Mpg123Library* mpg123Library(const char** why) {
    static const Opened opened = open();
    // why points into the static record, so the string stays valid for the life of the process. It
    // is empty when the library opened.
    if (why) *why = opened.why.c_str();
    return opened.library;
}

}  // namespace kit::mixer
