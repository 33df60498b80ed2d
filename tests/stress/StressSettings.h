#pragma once
#include <cstdint>
#include <string>

namespace stress {

// The size of a stress run. CI runs the small size; WAVELORN_STRESS_FULL=1 (scripts/stress.sh)
// runs the full one, and each figure can be set on its own by its variable.
//   WAVELORN_STORM_EVENTS    input events per pointer mode (full: 1,000,000)
//   WAVELORN_SOAK_OBJECTS    objects taken, dragged and dropped or cleared (full: 10,000)
//   WAVELORN_SOAK_SWITCHES   screen switches (full: 1,000)
//   WAVELORN_STORM_SEED      replays the storm of this seed (printed by every run)
long sizeSetting(const char* variable, long small, long full);
bool fullSize();

// The seed of this run: WAVELORN_STORM_SEED when set, otherwise a fresh one.
uint64_t stormSeed();

// How to run the storm of `seed` and this size again, for failure messages.
std::string replayHint(uint64_t seed, long events, bool touch);

}  // namespace stress
