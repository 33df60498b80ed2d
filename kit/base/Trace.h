#pragma once
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

namespace kit {

// Writes "file:line: message" to the system log at LOG_INFO and to standard error.
void trace(std::string_view message, std::source_location where = std::source_location::current());

// Tests capture trace lines: while a sink is installed, lines go to it instead of the log.
using TraceSink = std::function<void(const std::string& line)>;
void setTraceSink(TraceSink sink);

}  // namespace kit
