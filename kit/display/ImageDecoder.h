#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/display/BitmapData.h"
#include "kit/display/DecodeBudget.h"

namespace kit::image {

enum class Format { Unknown, Png, Jpeg };

// Recognises the file format by its leading bytes; names and extensions are not trusted.
Format sniff(const uint8_t* data, size_t size);

// A decoded picture: premultiplied ARGB32 pixels, or why there are none. It owns the pixels,
// and their share of a budget, until `take` hands them over.
class Decoded {
  public:
    Decoded() = default;
    explicit Decoded(std::string error) : error_(std::move(error)) {}
    Decoded(cairo_surface_t* surface, DecodeBudget* budget, size_t share)
        : surface_(surface), budget_(budget), share_(share) {}
    Decoded(Decoded&& other) noexcept { *this = std::move(other); }
    Decoded& operator=(Decoded&& other) noexcept;
    ~Decoded() { clear(); }

    cairo_surface_t* surface() const { return surface_; }
    const std::string& error() const { return error_; }
    // The pixels for a new owner (null when there are none); their budget share is given back.
    cairo_surface_t* take();

  private:
    void clear();
    cairo_surface_t* surface_ = nullptr;
    std::string error_;
    DecodeBudget* budget_ = nullptr;
    size_t share_ = 0;
};

// Reads the header first and refuses images beyond the limits before any pixel memory is taken.
// A picture the decoder has to warn about (data cut short or damaged) is refused too: what it
// would show is not the picture. With a claim, the pixels count against its budget, waiting
// for room there.
Decoded decode(const uint8_t* data, size_t size, const ImageLimits& limits,
               const BudgetClaim* claim = nullptr);

}  // namespace kit::image
