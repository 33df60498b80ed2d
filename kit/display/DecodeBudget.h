#pragma once
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stop_token>

namespace kit::image {

// Bytes of decoded pixels held by pictures decoded away from the frame thread, from the moment
// their pixels are made until a BitmapData takes them over (or they are dropped). One budget is
// shared by every such decode, so a list of pictures that claim to be huge cannot take more
// memory together than the budget, whatever their headers say.
class DecodeBudget {
  public:
    // The budget shared by background decodes; it lives as long as the process.
    static DecodeBudget& shared();

    // Takes `bytes` from a budget of `total` bytes, waiting while others hold too much of it.
    // False at once when `bytes` alone exceed `total`, and as soon as `stop` is requested.
    bool acquire(size_t bytes, size_t total, std::stop_token stop);
    void release(size_t bytes);
    size_t inUse() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable_any freed_;
    size_t inUse_ = 0;
};

// What one decode may take from a budget, and the signal that makes it stop waiting for room.
struct BudgetClaim {
    DecodeBudget& budget;
    size_t total;
    std::stop_token stop;
};

}  // namespace kit::image
