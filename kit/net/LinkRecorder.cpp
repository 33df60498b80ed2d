/*
 * Reads the record file's name from the environment and appends one link per line to that file.
 * The file is opened and closed again for each link.
 */
#include "kit/net/LinkRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kit::net {

std::optional<std::string> linkRecordFile() {
    const char* file = std::getenv(kLinkRecordVariable);
    // An empty value counts as unset.
    if (!file || !*file) return std::nullopt;
    return std::string(file);
}

std::optional<std::string> recordLink(const std::string& file, const std::string& url) {
    // O_APPEND puts each line at the file's end even when other writers append too; the 0600 mode
    // applies only when the file is created.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return "the link record \"" + file + "\" cannot be opened: " + std::strerror(errno);
    const std::string line = url + "\n";
    // One write of an appended line, so a reader sees whole lines.
    const ssize_t written = ::write(fd, line.data(), line.size());
    // Saved before close, which may change errno.
    const int error = errno;
    ::close(fd);
    if (written != static_cast<ssize_t>(line.size())) {
        return "the link record \"" + file +
               "\" cannot be written: " + (written < 0 ? std::strerror(error) : "short write");
    }
    return std::nullopt;
}

}  // namespace kit::net
