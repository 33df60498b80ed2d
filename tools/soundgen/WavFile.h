#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/soundgen/Signal.h"

namespace soundgen {

using Bytes = std::vector<std::uint8_t>;

// Canonical 44-byte-header PCM WAV, 16-bit little-endian.
Bytes encodeWav(const Pcm& pcm);
// Reads 16-bit PCM from a RIFF/WAVE image; a stream whose size fields were never filled in
// (as a synthesiser writing to a pipe leaves them) is read up to its last whole frame.
std::optional<Pcm> decodeWav(std::span<const std::uint8_t> bytes);

// Float samples (nominally -1..1) to 16-bit with rounding and clamping, and back.
Pcm toPcm(const Samples& mono, int rate = kRate);
Pcm toPcm(const Samples& left, const Samples& right, int rate = kRate);
Samples toMono(const Pcm& pcm);

// Writes beside the target and renames, so an interrupted run never leaves half a file.
bool writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
               std::string& error);

}  // namespace soundgen
