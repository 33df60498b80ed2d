#pragma once
#include <cstdint>
#include <string>

namespace stress {

// The size of a stress run. The test suite runs the small size (in brackets); with
// WAVELORN_STRESS_FULL=1 (scripts/stress.sh) the full one, and each figure can be set on its
// own by its variable. Each figure holds for each pointer mode (mouse, touch).
//   WAVELORN_STORM_EVENTS    input events (15,000; full: 500,000, a million over both modes)
//   WAVELORN_SOAK_OBJECTS    objects taken, dragged and dropped or cleared (200; full: 10,000)
//   WAVELORN_SOAK_SWITCHES   screen switches (24; full: 1,000)
//   WAVELORN_STORM_SEED      replays the storm of this seed (printed by every run)
long sizeSetting(const char* variable, long small, long full);
bool fullSize();

// The seed of this run: WAVELORN_STORM_SEED when set, otherwise a fresh one.
uint64_t stormSeed();

// How to run the storm of `seed` and this size again, for failure messages.
std::string replayHint(uint64_t seed, long events, bool touch);

}  // namespace stress
