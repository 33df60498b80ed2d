#pragma once
#include <optional>

namespace kit {

// The wall-clock date, at whole-second resolution: picture file names are built from it, and
// two saves in one second must see the same time.
class Date {
  public:
    static Date now();

    // Milliseconds since 1970, always a whole number of seconds times 1000.
    double getTime() const { return milliseconds_; }

    // Tests pin the time (in whole seconds since 1970); nullopt returns to the real clock.
    static void setFixedNow(std::optional<long long> secondsSince1970);

  private:
    explicit Date(double milliseconds) : milliseconds_(milliseconds) {}
    double milliseconds_;
};

}  // namespace kit
