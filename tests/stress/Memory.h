#pragma once
#include <cstddef>
#include <string>

namespace stress {

// What the process holds at one moment.
struct MemoryFigures {
    size_t residentBytes = 0;  // pages in memory (/proc/self/statm) but the decoded music's,
                               // under the address sanitizer without its shadow memory
    size_t heapBytes = 0;      // live heap blocks: the allocator's own count (under the
                               // address sanitizer, without its quarantine of freed blocks)
};

MemoryFigures measureMemory();

// "123.4 MiB resident, 56.7 MiB heap"
std::string describe(const MemoryFigures& figures);

// How far `after` is from `before`, as a fraction of `before` (0.05 is 5 % more).
double growth(size_t before, size_t after);

}  // namespace stress
