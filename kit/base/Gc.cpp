/*
 * A request only sets a pending flag and records when the first unserved one came. Later requests
 * raise the count but keep that earliest time until collectPending clears the flag and calls
 * malloc_trim.
 */
#include "kit/base/Gc.h"

#include <malloc.h>

#include "kit/base/Clock.h"

namespace kit {
namespace {
uint64_t requests = 0;
bool pending = false;
int64_t pendingSinceMs = 0;
}  // namespace

void requestFullCollection() {
    ++requests;
    if (pending) return;
    pending = true;
    pendingSinceMs = Clock::nowMs();
}

uint64_t fullCollectionCount() {
    return requests;
}

bool collectionPending() {
    return pending;
}

int64_t collectionWaitedMs() {
    if (!pending) return 0;
    const int64_t waited = Clock::nowMs() - pendingSinceMs;
    return waited > 0 ? waited : 0;
}

bool collectPending() {
    if (!pending) return false;
    pending = false;
    malloc_trim(0);
    return true;
}

}  // namespace kit
