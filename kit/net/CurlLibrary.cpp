/*
 * Loads libcurl at run time and uses dlsym to fill one static table of its easy, multi and URL
 * functions. curlLibrary runs open once through a function-local static. The load, the lookups and
 * at most one trace line therefore happen on the first call, and every later call returns the same
 * table or null. A failure switches downloads off instead of stopping the program.
 */
#include "kit/net/CurlLibrary.h"

#include <dlfcn.h>

#include <string>

#include "kit/base/Trace.h"

namespace kit::net {

namespace {

// The soname that the installed libcurl's development files link against.
constexpr const char* kSoname = "libcurl.so.4";

// Stores one looked-up symbol in fn. When it is absent, it stores the name in missing for the
// trace.
template <class F>
bool resolve(void* handle, const char* name, F& fn, std::string& missing) {
    fn = reinterpret_cast<F>(dlsym(handle, name));
    if (!fn) missing = name;
    return fn != nullptr;
}

const CurlLibrary* open() {
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        trace(std::string("Downloads are off: ") + kSoname + " cannot be loaded" +
              (why ? std::string(" (") + why + ")" : std::string()));
        return nullptr;
    }
    static CurlLibrary lib;
    std::string missing;
    // The chain halts at the first absent symbol, so the trace names exactly that one. Null is
    // then returned even though earlier entries were filled.
    const bool ok = resolve(handle, "curl_global_init", lib.global_init, missing) &&
                    resolve(handle, "curl_global_cleanup", lib.global_cleanup, missing) &&
                    resolve(handle, "curl_easy_init", lib.easy_init, missing) &&
                    resolve(handle, "curl_easy_cleanup", lib.easy_cleanup, missing) &&
                    resolve(handle, "curl_easy_setopt", lib.easy_setopt, missing) &&
                    resolve(handle, "curl_easy_getinfo", lib.easy_getinfo, missing) &&
                    resolve(handle, "curl_easy_strerror", lib.easy_strerror, missing) &&
                    resolve(handle, "curl_multi_init", lib.multi_init, missing) &&
                    resolve(handle, "curl_multi_cleanup", lib.multi_cleanup, missing) &&
                    resolve(handle, "curl_multi_add_handle", lib.multi_add_handle, missing) &&
                    resolve(handle, "curl_multi_remove_handle", lib.multi_remove_handle, missing) &&
                    resolve(handle, "curl_multi_perform", lib.multi_perform, missing) &&
                    resolve(handle, "curl_multi_info_read", lib.multi_info_read, missing) &&
                    resolve(handle, "curl_multi_poll", lib.multi_poll, missing) &&
                    resolve(handle, "curl_multi_wakeup", lib.multi_wakeup, missing) &&
                    resolve(handle, "curl_url", lib.url, missing) &&
                    resolve(handle, "curl_url_cleanup", lib.url_cleanup, missing) &&
                    resolve(handle, "curl_url_set", lib.url_set, missing) &&
                    resolve(handle, "curl_url_get", lib.url_get, missing) &&
                    resolve(handle, "curl_free", lib.free, missing);
    if (!ok) {
        trace(std::string("Downloads are off: ") + kSoname + " has no " + missing);
        return nullptr;
    }
    // Never closed: the process may still be using it while it exits.
    return &lib;
}

}  // namespace

const CurlLibrary* curlLibrary() {
    // Initialisation of a function-local static is thread-safe in C++, so concurrent first calls
    // still run open once.
    static const CurlLibrary* lib = open();
    return lib;
}

}  // namespace kit::net
