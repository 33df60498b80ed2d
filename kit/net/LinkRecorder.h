#pragma once
#include <optional>
#include <string>

namespace kit::net {

// For driving the built program from outside (end-to-end tests): when the variable
// KIT_LINK_RECORD names a file, links are appended to it, one a line, instead of being handed
// to the desktop's URL opener. Only links that passed the link checks get here, so a line
// never holds a line break.
inline constexpr const char* kLinkRecordVariable = "KIT_LINK_RECORD";

// The file named by KIT_LINK_RECORD; nothing when the variable is unset or empty.
std::optional<std::string> linkRecordFile();

// Appends the link and a line break to the file (created when missing). Returns why it could
// not; nothing when it did.
std::optional<std::string> recordLink(const std::string& file, const std::string& url);

}  // namespace kit::net
