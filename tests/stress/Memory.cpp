#include "Memory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's runtime provides it; its header is not installed with every compiler.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __sanitizer_purge_allocator();
#endif

namespace stress {

MemoryFigures measureMemory() {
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
