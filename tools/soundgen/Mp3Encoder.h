#pragma once

#include <filesystem>
#include <string>

#include "tools/soundgen/Signal.h"

namespace soundgen {

// Encodes with the lame command-line encoder into `path`. lame writes its info frame (length,
// encoder delay and padding) at the front, which lets a gapless decoder give back exactly the
// samples that went in, so the loop stays seamless.
bool encodeMp3(const Pcm& pcm, const std::filesystem::path& path, std::string& error);

}  // namespace soundgen
