#pragma once
#include <string>

namespace kit::io {

// How a finished file gets its final name without replacing one that exists. Filesystems
// differ in what they offer, so each way falls back to the next: an atomic no-replace rename;
// a hard link (fails on a taken name too); on filesystems without either (FAT), an exclusive
// empty reservation of the name that is then replaced by the file.
enum class RenameMethod { NoReplaceRename, HardLink, Reservation };

// Moves `from` to `to` unless `to` exists. Returns 0, EEXIST for a taken name, or another errno.
// `first` is the method tried first; tests use it to reach the fallbacks.
int renameWithoutReplacing(const std::string& from, const std::string& to,
                           RenameMethod first = RenameMethod::NoReplaceRename);

}  // namespace kit::io
