#pragma once
// Writing finished pictures and descriptions to disk.

#include <cairo.h>

#include <filesystem>
#include <string>

namespace assetgen {

// Each returns false (after printing why) when the file cannot be written.
bool writePng(cairo_surface_t* image, const std::filesystem::path& path);
bool writeJpeg(cairo_surface_t* image, const std::filesystem::path& path, int quality = 90);
bool writeText(const std::string& text, const std::filesystem::path& path);

}  // namespace assetgen
