#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace testsupport {

// A rectangle of one ARGB colour, painted over a transparent picture.
struct Patch {
    int x, y, width, height;
    std::uint32_t argb;
};

// Writes a transparent PNG of the given size with the patches painted on it (replacing what
// lies beneath, alpha included); creates the folders on the way. Throws when it cannot write.
void writePatchedPng(const std::filesystem::path& file, int width, int height,
                     const std::vector<Patch>& patches);

}  // namespace testsupport
