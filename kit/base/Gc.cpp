#include "kit/base/Gc.h"

#include <malloc.h>

namespace kit {
namespace {
uint64_t requests = 0;
}

void requestFullCollection() {
    ++requests;
    malloc_trim(0);
}

uint64_t fullCollectionCount() { return requests; }

}  // namespace kit
