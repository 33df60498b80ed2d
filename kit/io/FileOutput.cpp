#include "kit/io/FileOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>

#include "kit/io/NoReplaceRename.h"

namespace kit::io {
namespace {

using Outcome = Result<std::string>;

// Names tried before a free-name write gives up.
constexpr int kMaxNumberedNames = 9999;

std::string reason(int error) {
    return std::strerror(error);
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A temporary file beside the target, created exclusively so no other writer can share it.
struct TempFile {
    std::string path;
    int fd = -1;
};

int createTempFile(const std::string& target, TempFile& temp) {
    static std::atomic<unsigned> counter{0};
    const std::string prefix =
        folderOf(target) + "/." + fileNameOf(target) + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp.path = prefix + std::to_string(counter++);
        temp.fd = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (temp.fd >= 0) return 0;
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

int writeAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

// Writes the temporary file once, then offers it names from `nameFor(1)`, `nameFor(2)` ...
// until one is free or `maxNames` are taken.
Outcome writeAndCommit(const std::string& path, std::span<const std::uint8_t> bytes,
                       const std::function<std::string(int)>& nameFor, int maxNames) {
    if (fileNameOf(path).empty())
        return Outcome::failure("cannot write \"" + path + "\": no file name");

    TempFile temp;
    if (const int error = createTempFile(path, temp)) {
        return Outcome::failure("cannot write \"" + path + "\": " + reason(error));
    }
    auto abandon = [&](int error) {
        if (temp.fd >= 0) ::close(temp.fd);
        ::unlink(temp.path.c_str());
        return Outcome::failure("cannot write \"" + path + "\": " + reason(error));
    };
    if (const int error = writeAll(temp.fd, bytes)) return abandon(error);
    // The data must be on the disk before the name is: otherwise a power cut could leave the
    // name pointing at an empty or partial file.
    if (::fdatasync(temp.fd) != 0 && errno != EINVAL) return abandon(errno);
    const int closed = ::close(temp.fd);
    temp.fd = -1;
    if (closed != 0 && errno != EINTR) return abandon(errno);

    for (int number = 1; number <= maxNames; ++number) {
        const std::string target = nameFor(number);
        const int error = renameWithoutReplacing(temp.path, target);
        // The folder is not flushed: after a power cut the new name may be missing, but never
        // points at a partial file.
        if (error == 0) return Outcome::success(target);
        if (error != EEXIST) return abandon(error);
    }
    ::unlink(temp.path.c_str());
    return Outcome::failure("cannot write \"" + path + "\": " + reason(EEXIST));
}

}  // namespace

Outcome writeNewFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    return writeAndCommit(
        path, bytes, [&](int) { return path; }, 1);
}

Outcome writeNewFileWithFreeName(const std::string& path, std::span<const std::uint8_t> bytes) {
    return writeAndCommit(
        path, bytes,
        [&](int number) { return number == 1 ? path : numberedFileName(path, number); },
        kMaxNumberedNames);
}

std::string numberedFileName(const std::string& path, int number) {
    const auto slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    auto dot = path.rfind('.');
    // A leading dot starts a hidden name, not an extension.
    if (dot == std::string::npos || dot <= nameStart) dot = path.size();
    return path.substr(0, dot) + "-" + std::to_string(number) + path.substr(dot);
}

}  // namespace kit::io
