#pragma once
#include <cstdint>
#include <functional>

namespace kit {

// Math.random(): uniform in [0, 1). The generator is seeded once, on first use, from the process
// id and the time of day, so two runs started in the same second still differ. Main thread only.
class Math {
  public:
    static double random();

    // Restarts the generator from a fixed seed, so a test sees a repeatable sequence.
    static void seedRandom(std::uint64_t seed);

    // Tests that need exact values (0, or just below 1) supply them; an empty function returns
    // to the generator.
    static void setRandomSource(std::function<double()> source);
};

}  // namespace kit
