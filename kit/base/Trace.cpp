#include "kit/base/Trace.h"

#include <syslog.h>

#include <cstdio>

namespace kit {
namespace {

// Messages carry outside text (addresses, documents, file names); beyond this a line says
// nothing more that is useful and only fills the log.
constexpr std::size_t kMaxMessageBytes = 1024;

TraceSink& sink() {
    static TraceSink s;
    return s;
}

// The message as one line of at most kMaxMessageBytes: control characters become escapes
// ("\n", "\r", "\t", "\x1b"), so that text from outside cannot start a line of its own, and a
// longer message is cut on a character boundary and marked with the number of bytes left out.
std::string oneLine(std::string_view message) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    std::size_t used = 0;
    for (; used < message.size(); ++used) {
        const auto c = static_cast<unsigned char>(message[used]);
        std::string piece;
        if (c == '\n') {
            piece = "\\n";
        } else if (c == '\r') {
            piece = "\\r";
        } else if (c == '\t') {
            piece = "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            piece = {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
        } else {
            piece = std::string(1, static_cast<char>(c));
        }
        if (out.size() + piece.size() > kMaxMessageBytes) break;
        out += piece;
    }
    if (used == message.size()) return out;
    // Not in the middle of a UTF-8 character.
    while (used > 0 && (static_cast<unsigned char>(message[used]) & 0xC0) == 0x80) {
        --used;
        out.pop_back();
    }
    return out + "... (" + std::to_string(message.size() - used) + " more bytes)";
}

}  // namespace

void setTraceSink(TraceSink s) {
    sink() = std::move(s);
}

void trace(std::string_view message, std::source_location where) {
    std::string line = std::string(where.file_name()) + ":" + std::to_string(where.line()) + ": " +
                       oneLine(message);
    if (sink()) {
        sink()(line);
        return;
    }
    syslog(LOG_INFO, "%s", line.c_str());
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace kit
