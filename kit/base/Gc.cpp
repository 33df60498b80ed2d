#include "kit/base/Gc.h"

#include <malloc.h>

#include "kit/base/Clock.h"

namespace kit {
namespace {
uint64_t requests = 0;
int64_t lastTrimMs = -1'000'000;
// Teardown asks for several collections in a row; giving pages back once per burst is
// enough, and each trim costs real time.
constexpr int64_t kTrimSpacingMs = 100;
}  // namespace

void requestFullCollection() {
    ++requests;
    const int64_t now = Clock::nowMs();
    if (now - lastTrimMs < kTrimSpacingMs && now >= lastTrimMs) return;
    lastTrimMs = now;
    malloc_trim(0);
}

uint64_t fullCollectionCount() { return requests; }

}  // namespace kit
