// The address sanitizer's settings for the stress runs, read by its runtime at start-up (an
// ASAN_OPTIONS variable still overrides each of them).
//
// The runs compare resident memory after a long storm with what it was after the warm-up, and
// the sanitizer's own bookkeeping must not be what grows:
//
// - Freed blocks wait in a quarantine before they are reused, so that a late use is caught. By
//   default it holds 256 MiB, far more than the app's whole heap (under 10 MiB live), so while
//   it is full the allocator carves every new block from fresh memory. Over a long storm the few
//   blocks that stay alive, and those kept in the allocator's per-thread caches, end up spread
//   over a region as large as the quarantine; after the quarantine is emptied and free pages
//   are given back, every page that still holds one of them stays resident. With the 256 MiB
//   quarantine that alone grew resident memory by some 6 MiB over a storm of half a million
//   events while the live heap stayed the same to the kilobyte. 16 MiB still holds four
//   stage-sized pictures' worth of freed blocks (4 MiB each), so a late use of a block freed
//   since the last few pictures were dropped is still caught (SanitizerOptions_test.cpp).
// - Every block records the call stacks of its allocation and release in a store that never
//   shrinks. The fast unwinder follows frame pointers, which the system libraries (cairo,
//   pixman, the image codecs) are built without, so a stack that passes through them picks up
//   stray return addresses and the store keeps meeting stacks it has not seen: over a storm it
//   went from 17,500 stacks to 79,500 and grew by 4 MiB. The full unwinder records the same
//   stack the same way each time (and names every frame of a report correctly), for about a
//   third more run time.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return "quarantine_size_mb=16:fast_unwind_on_malloc=0";
}
#endif
