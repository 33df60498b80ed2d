#pragma once
#include <cstdint>

namespace kit {

// A full collection on request: memory is reference counted, so this only gives freed heap
// pages back to the system. Requests are counted so tests can see them. Giving pages back can
// take tens of milliseconds on a busy machine, so a request only marks the work; the window
// does it when it next goes idle (or, when it never does, once a request has waited long).
void requestFullCollection();
uint64_t fullCollectionCount();

// True while a request waits for its pages to be given back.
bool collectionPending();
// How long the oldest waiting request has waited, in ms of the kit clock (0 when none waits).
int64_t collectionWaitedMs();
// Gives the freed pages back now if a request waits; true if it did.
bool collectPending();

}  // namespace kit
