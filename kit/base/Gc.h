#pragma once
#include <cstdint>

namespace kit {

// A full collection on request: memory is reference counted, so this only gives freed heap
// pages back to the system. Requests are counted so tests can see them.
void requestFullCollection();
uint64_t fullCollectionCount();

}  // namespace kit
