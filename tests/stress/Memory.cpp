#include "Memory.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "kit/media/Mixer.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's runtime provides it; its header is not installed with every compiler.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __sanitizer_purge_allocator();
#endif

namespace stress {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Resident bytes of the address sanitizer's shadow memory (its record of which bytes may be
// used, on x86-64 the range below): it grows with every address the heap has ever handed out
// and is never given back, so it says nothing about what the app holds.
size_t shadowResidentBytes() {
    constexpr unsigned long long kShadowBegin = 0x00007fff8000ull;
    constexpr unsigned long long kShadowEnd = 0x10007fff8000ull;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inShadow = false;
    size_t bytes = 0;
    while (std::getline(smaps, line)) {
        unsigned long long begin = 0, end = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx ", &begin, &end) == 2) {
            inShadow = begin >= kShadowBegin && end <= kShadowEnd;
        } else if (inShadow && line.rfind("Rss:", 0) == 0) {
            bytes += std::strtoull(line.c_str() + 4, nullptr, 10) * 1024;
        }
    }
    return bytes;
}
#endif

}  // namespace

MemoryFigures measureMemory() {
    // The decoded music is left out: which music is held depends on the screen shown, and
    // for a moment after a switch on whether its decode has finished.
    for (int i = 0; i < 1500 && kit::mixer::musicDecoding(); ++i) ::usleep(2000);
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t musicBytes = (kit::mixer::musicBytesHeld() + page - 1) / page * page;
    // Pages the allocator keeps for later use are not held by the app; nor are the freed
    // blocks that the address sanitizer holds back to catch late uses.
    ::malloc_trim(0);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_purge_allocator();
#endif
    MemoryFigures figures;
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    if (statm >> pages >> resident)
        figures.residentBytes = resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
#if defined(__SANITIZE_ADDRESS__)
    figures.residentBytes -= std::min(figures.residentBytes, shadowResidentBytes());
#endif
    figures.residentBytes -= std::min(figures.residentBytes, musicBytes);
#if defined(__SANITIZE_ADDRESS__)
    figures.heapBytes = __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = ::mallinfo2();
    figures.heapBytes = info.uordblks + info.hblkhd;
#endif
    return figures;
}

std::string describe(const MemoryFigures& figures) {
    char text[96];
    std::snprintf(text, sizeof text, "%.1f MiB resident, %.1f MiB heap",
                  figures.residentBytes / 1048576.0, figures.heapBytes / 1048576.0);
    return text;
}

double growth(size_t before, size_t after) {
    if (before == 0) return 0;
    return (static_cast<double>(after) - static_cast<double>(before)) / static_cast<double>(before);
}

}  // namespace stress
