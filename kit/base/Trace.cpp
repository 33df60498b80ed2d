#include "kit/base/Trace.h"

#include <syslog.h>

#include <cstdio>

namespace kit {
namespace {
TraceSink& sink() {
    static TraceSink s;
    return s;
}
}  // namespace

void setTraceSink(TraceSink s) { sink() = std::move(s); }

void trace(std::string_view message, std::source_location where) {
    std::string line = std::string(where.file_name()) + ":" + std::to_string(where.line()) + ": " +
                       std::string(message);
    if (sink()) {
        sink()(line);
        return;
    }
    syslog(LOG_INFO, "%s", line.c_str());
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace kit
