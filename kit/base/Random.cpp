/*
 * Math::random draws from one 64-bit Mersenne Twister built on first use, unless a test has
 * installed a source, which then answers every call. Seeding reaches only the engine, so it has no
 * effect while a source is installed.
 */
#include "kit/base/Random.h"

#include <sys/time.h>
#include <unistd.h>

#include <random>

namespace kit {
namespace {

std::uint64_t seedFromProcess() {
    timeval now{};
    ::gettimeofday(&now, nullptr);
    // Seconds are split into low and high 32-bit halves so all bits of a 64-bit time count;
    // seed_seq mixes the four values into two words forming the seed.
    std::seed_seq seq{static_cast<std::uint32_t>(::getpid()),
                      static_cast<std::uint32_t>(now.tv_sec),
                      static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) >> 32),
                      static_cast<std::uint32_t>(now.tv_usec)};
    std::uint32_t halves[2]{};
    seq.generate(std::begin(halves), std::end(halves));
    return (static_cast<std::uint64_t>(halves[0]) << 32) | halves[1];
}

struct State {
    std::mt19937_64 engine{seedFromProcess()};
    std::function<double()> source;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

double Math::random() {
    State& s = state();
    if (s.source) return s.source();
    // The top 53 bits make every double in [0, 1) on the 2^-53 grid equally likely; 1 is never
    // reached.
    return static_cast<double>(s.engine() >> 11) * 0x1.0p-53;
}

void Math::seedRandom(std::uint64_t seed) {
    state().engine.seed(seed);
}

void Math::setRandomSource(std::function<double()> source) {
    state().source = std::move(source);
}

}  // namespace kit
