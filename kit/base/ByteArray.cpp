/*
 * Reads a whole file into a ByteArray, and reads text back out of one. readFile opens the path
 * without blocking and uses fstat to accept only regular files. It then reads to end of file,
 * growing the buffer as needed. Each refusal goes through refuse, which writes one trace line and
 * yields null.
 */
#include "kit/base/ByteArray.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "kit/base/Trace.h"

namespace kit {
namespace {

// Closes the descriptor on every path out of readFile.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// Lets each failing check trace and return in one statement; `where` carries the caller's location
// rather than this file's.
std::shared_ptr<ByteArray> refuse(const std::string& path, const std::string& reason,
                                  std::source_location where) {
    trace("cannot read \"" + path + "\": " + reason, where);
    return nullptr;
}

}  // namespace

std::string ByteArray::readUTFBytes(std::size_t length) const {
    // Clamped, so asking for 100 bytes of a 10-byte array gives all 10, and 0 gives an empty
    // string.
    const std::size_t n = std::min(length, bytes_.size());
    return std::string(reinterpret_cast<const char*>(bytes_.data()), n);
}

std::shared_ptr<ByteArray> ByteArray::readFile(const std::string& path,
                                               std::source_location where) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) return refuse(path, std::strerror(errno), where);

    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return refuse(path, std::strerror(errno), where);
    if (!S_ISREG(info.st_mode)) return refuse(path, "not a regular file", where);

    auto result = std::make_shared<ByteArray>();
    auto& bytes = result->bytes_;
    // The size is a hint only: the file may grow or shrink while it is read.
    bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        // The size hint plus one byte leaves room, so an unchanged 4-byte file reads 4 bytes into
        // 5 and the final zero-length read needs no doubling.
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            // Interrupted reads are retried; any other error discards what was read.
            if (errno == EINTR) continue;
            return refuse(path, std::strerror(errno), where);
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    // Drops the spare room so length() is exactly the bytes read.
    bytes.resize(filled);
    return result;
}

}  // namespace kit
