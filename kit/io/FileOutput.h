#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "kit/io/Result.h"

namespace kit::io {

// Writes bytes as a new file at `path`. The bytes go to a hidden temporary file in the same
// folder first, are flushed to the disk, and only then get their final name, so a failed or
// interrupted write never leaves a partial file under that name. An existing file is never
// replaced: a taken name is a failure. On success the value is the path written.
Result<std::string> writeNewFile(const std::string& path, std::span<const std::uint8_t> bytes);

// As writeNewFile, but a taken name is not a failure: the bytes go to a free name of `path`,
// `path` itself, else a number added before the extension ("a.jpg", "a-2.jpg", "a-3.jpg" ...):
// the next number after the taken ones, found in a few look-ups however many there are (after
// a run with gaps, a free number within the run may be taken instead). When the numbered name
// would be longer than the folder allows, the name before the extension is shortened to make
// room for the number. The value is the path actually written.
Result<std::string> writeNewFileWithFreeName(const std::string& path,
                                             std::span<const std::uint8_t> bytes);

// As writeNewFileWithFreeName, the file's bytes given as consecutive pieces (an encoder's
// output, say), written as they lie without joining them first.
using Pieces = std::span<const std::span<const std::uint8_t>>;
Result<std::string> writeNewFileWithFreeName(const std::string& path, Pieces pieces);

// `path` with "-<number>" added before the extension of its file name: ("a.jpg", 2) ->
// "a-2.jpg"; a name without extension gets it at the end.
std::string numberedFileName(const std::string& path, int number);

}  // namespace kit::io
