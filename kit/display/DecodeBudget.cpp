#include "kit/display/DecodeBudget.h"

namespace kit::image {

DecodeBudget& DecodeBudget::shared() {
    // Never destroyed: decoding threads may still give bytes back while the process exits.
    static DecodeBudget* budget = new DecodeBudget;
    return *budget;
}

bool DecodeBudget::acquire(size_t bytes, size_t total, std::stop_token stop) {
    if (bytes > total) return false;
    std::unique_lock lock(mutex_);
    if (!freed_.wait(lock, stop, [&] { return inUse_ <= total - bytes; })) return false;
    inUse_ += bytes;
    return true;
}

void DecodeBudget::release(size_t bytes) {
    {
        std::lock_guard lock(mutex_);
        inUse_ -= bytes;
    }
    freed_.notify_all();
}

size_t DecodeBudget::inUse() const {
    std::lock_guard lock(mutex_);
    return inUse_;
}

}  // namespace kit::image
