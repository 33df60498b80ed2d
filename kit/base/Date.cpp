/*
 * now() scales whole seconds, pinned or from std::time, by 1000, so 5 s gives 5000.0 ms.
 */
#include "kit/base/Date.h"

#include <ctime>

namespace kit {
namespace {
std::optional<long long> fixedSeconds;
}

Date Date::now() {
    const long long seconds =
        fixedSeconds ? *fixedSeconds : static_cast<long long>(std::time(nullptr));
    return Date(static_cast<double>(seconds) * 1000.0);
}

void Date::setFixedNow(std::optional<long long> secondsSince1970) {
    fixedSeconds = secondsSince1970;
}

}  // namespace kit
