/*
 * Reads the stress run's sizes and seed from environment variables, falls back to the small or
 * full size according to WAVELORN_STRESS_FULL, and builds the command line that replays a failed
 * storm.
 */
#include "StressSettings.h"

#include <chrono>
#include <cstdlib>
#include <random>

namespace stress {

namespace {

// Accepts strtoull's base 0 forms (decimal, 0x hex, leading-0 octal). An unset or empty variable,
// or any trailing character as in "15k", gives false and leaves out untouched.
bool readNumber(const char* variable, unsigned long long& out) {
    const char* text = std::getenv(variable);
    if (!text || !*text) return false;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 0);
    if (!end || *end) return false;
    out = value;
    return true;
}

}  // namespace

bool fullSize() {
    const char* text = std::getenv("WAVELORN_STRESS_FULL");
    // Only exactly "1" selects the full size; "true" or "2" do not.
    return text && std::string(text) == "1";
}

long sizeSetting(const char* variable, long small, long full) {
    unsigned long long value = 0;
    if (readNumber(variable, value)) return static_cast<long>(value);
    return fullSize() ? full : small;
}

uint64_t stormSeed() {
    unsigned long long value = 0;
    if (readNumber("WAVELORN_STORM_SEED", value)) return value;
    std::random_device device;
    const uint64_t now =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Keeps the low 48 bits, so a fresh seed stays below 2^48.
    return ((uint64_t(device()) << 32) ^ device() ^ now) & 0xFFFFFFFFFFFFull;
}

std::string replayHint(uint64_t seed, long events, bool touch) {
    return "replay with: WAVELORN_STORM_SEED=" + std::to_string(seed) +
           " WAVELORN_STORM_EVENTS=" + std::to_string(events) +
           " build/<dir>/tests/test_stress --gtest_filter='*InputStorm*" +
           (touch ? "Touch" : "Mouse") + "'";
}

}  // namespace stress
