#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/display/BitmapData.h"

namespace kit::image {

enum class Format { Unknown, Png, Jpeg };

// Recognises the file format by its leading bytes; names and extensions are not trusted.
Format sniff(const uint8_t* data, size_t size);

struct Decoded {
    cairo_surface_t* surface = nullptr;  // premultiplied ARGB32, owned by the caller
    std::string error;                   // why there is no surface
};

// Reads the header first and refuses images beyond the limits before any pixel memory is taken.
Decoded decode(const uint8_t* data, size_t size, const ImageLimits& limits);

}  // namespace kit::image
