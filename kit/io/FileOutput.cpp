#include "kit/io/FileOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <vector>

#include "kit/io/NoReplaceRename.h"

namespace kit::io {
namespace {

using Outcome = Result<std::string>;

// The highest number a free-name write tries before it gives up.
constexpr int kMaxNumber = 1 << 30;
// Written bytes are sent on to the disk in whole pages of this size, this many at least.
constexpr long long kPageBytes = 4096;
constexpr long long kStartBytes = 16 * kPageBytes;
// The longest file name when the folder does not say.
constexpr std::size_t kDefaultNameMax = 255;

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

// The longest file name the folder takes.
std::size_t nameMaxOf(const std::string& folder) {
    const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return max > 0 ? static_cast<std::size_t>(max) : kDefaultNameMax;
}

// The first `length` bytes of `text`, fewer when that would split a UTF-8 character.
std::string cutAt(const std::string& text, std::size_t length) {
    if (length >= text.size()) return text;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return text.substr(0, length);
}

// A temporary file beside the target, created exclusively so no other writer can share it.
struct TempFile {
    std::string path;
    int fd = -1;
};

// The temporary name is a short hidden tag and as much of the final name as fits without
// making it longer than the final name (or the tag): whatever name is legal, so is its
// temporary one.
int createTempFile(const std::string& target, TempFile& temp) {
    static std::atomic<unsigned> counter{0};
    const std::string name = fileNameOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string tag =
            ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "~";
        const std::string tempName = cutAt(tag + name, std::max(name.size(), tag.size()));
        temp.path = folderOf(target) + "/" + tempName;
        temp.fd = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (temp.fd >= 0) return 0;
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// Writes the pieces in order, as many at once as the system takes.
int writeAll(int fd, Pieces pieces) {
    std::vector<std::span<const std::uint8_t>> left(pieces.begin(), pieces.end());
    std::size_t next = 0;
    std::vector<iovec> vectors;
    while (next < left.size()) {
        if (left[next].empty()) {
            ++next;
            continue;
        }
        vectors.clear();
        for (std::size_t i = next; i < left.size() && vectors.size() < IOV_MAX; ++i) {
            vectors.push_back({const_cast<std::uint8_t*>(left[i].data()), left[i].size()});
        }
        ssize_t written = ::writev(fd, vectors.data(), static_cast<int>(vectors.size()));
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        while (written > 0) {
            const std::size_t taken =
                std::min(left[next].size(), static_cast<std::size_t>(written));
            left[next] = left[next].subspan(taken);
            written -= static_cast<ssize_t>(taken);
            if (left[next].empty()) ++next;
        }
    }
    return 0;
}

// `path` with "-<number>" before the extension of its file name; when that name would be longer
// than `nameMax`, the part before the extension gives up its end to the number.
std::string numberedName(const std::string& path, int number, std::size_t nameMax) {
    const auto slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    auto dot = path.rfind('.');
    // A leading dot starts a hidden name, not an extension.
    if (dot == std::string::npos || dot <= nameStart) dot = path.size();
    const std::string suffix = "-" + std::to_string(number) + path.substr(dot);
    std::string stem = path.substr(nameStart, dot - nameStart);
    if (nameMax != std::string::npos && stem.size() + suffix.size() > nameMax &&
        suffix.size() < nameMax) {
        stem = cutAt(stem, nameMax - suffix.size());
    }
    return path.substr(0, nameStart) + stem + suffix;
}

bool taken(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// A number from `from` on whose name is free: `from` itself when free, else found by leaps of
// growing length and then halving the last leap, so a run of k taken names costs about
// 2 log2(k) look-ups. After a run without gaps this is the first free number. 0 when every
// number up to kMaxNumber looks taken.
int freeNumberFrom(int from, const std::function<std::string(int)>& nameFor) {
    if (!taken(nameFor(from))) return from;
    int below = from;  // taken
    int step = 1;
    while (true) {
        if (step > kMaxNumber - from) return 0;
        const int probe = from + step;
        if (!taken(nameFor(probe))) {
            int above = probe;  // free
            while (above - below > 1) {
                const int middle = below + (above - below) / 2;
                (taken(nameFor(middle)) ? below : above) = middle;
            }
            return above;
        }
        below = probe;
        step *= 2;
    }
}

}  // namespace

NewFileWriter::NewFileWriter(std::string path) : path_(std::move(path)) {
    if (fileNameOf(path_).empty()) {
        failure_ = "cannot write \"" + path_ + "\": no file name";
        return;
    }
    TempFile temp;
    error_ = createTempFile(path_, temp);
    if (error_) return;
    tempPath_ = temp.path;
    fd_ = temp.fd;
}

NewFileWriter::~NewFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
}

void NewFileWriter::write(Pieces pieces) {
    if (fd_ < 0 || error_) return;
    error_ = writeAll(fd_, pieces);
    if (error_) return;
    for (const auto& piece : pieces) written_ += static_cast<long long>(piece.size());
    // Starts the bytes on their way to the disk, so that less is left for the flush: only whole
    // pages, and some at a time, as a page sent while it is still being filled is sent again,
    // and every start has the file system place a few more blocks.
    const long long whole = written_ / kPageBytes * kPageBytes;
    if (whole - started_ >= kStartBytes) {
        ::sync_file_range(fd_, started_, whole - started_, SYNC_FILE_RANGE_WRITE);
        started_ = whole;
    }
}

void NewFileWriter::write(std::span<const std::uint8_t> bytes) {
    const std::span<const std::uint8_t> whole[] = {bytes};
    write(Pieces(whole));
}

void NewFileWriter::restart() {
    if (fd_ < 0 || error_) return;
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) error_ = errno;
    written_ = 0;
    started_ = 0;
}

Outcome NewFileWriter::abandon(int error) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
    return Outcome::failure("cannot write \"" + path_ + "\": " + reason(error));
}

// Flushes the temporary file, then gives it the name of a free number from 1 on (only 1 when
// `maxNumber` is 1); a name taken meanwhile sends the search on from the next number.
Outcome NewFileWriter::commit(const std::function<std::string(int)>& nameFor, int maxNumber) {
    if (!failure_.empty()) return Outcome::failure(failure_);
    if (tempPath_.empty() && !error_) error_ = EBADF;  // committed or abandoned already
    if (error_) return abandon(error_);
    // The data must be on the disk before the name is: otherwise a power cut could leave the
    // name pointing at an empty or partial file.
    if (::fdatasync(fd_) != 0 && errno != EINVAL) return abandon(errno);
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0 && errno != EINTR) return abandon(errno);

    // The name itself is tried first without a look-up: it is usually free.
    int number = 1;
    bool lookUp = false;
    while (number > 0 && number <= maxNumber) {
        if (lookUp) number = freeNumberFrom(number, nameFor);
        lookUp = maxNumber > 1;
        if (number == 0) break;
        const std::string target = nameFor(number);
        const int error = renameWithoutReplacing(tempPath_, target);
        // The folder is not flushed: after a power cut the new name may be missing, but never
        // points at a partial file.
        if (error == 0) {
            tempPath_.clear();
            return Outcome::success(target);
        }
        if (error != EEXIST) return abandon(error);
        ++number;
    }
    return abandon(EEXIST);
}

Outcome NewFileWriter::commit() {
    return commit([&](int) { return path_; }, 1);
}

Outcome NewFileWriter::commitWithFreeName() {
    // Asked of the folder only when a numbered name is needed.
    std::size_t nameMax = 0;
    return commit(
        [&](int number) {
            if (number == 1) return path_;
            if (nameMax == 0) nameMax = nameMaxOf(folderOf(path_));
            return numberedName(path_, number, nameMax);
        },
        kMaxNumber);
}

Outcome writeNewFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    NewFileWriter file(path);
    file.write(bytes);
    return file.commit();
}

Outcome writeNewFileWithFreeName(const std::string& path, Pieces pieces) {
    NewFileWriter file(path);
    file.write(pieces);
    return file.commitWithFreeName();
}

Outcome writeNewFileWithFreeName(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::span<const std::uint8_t> whole[] = {bytes};
    return writeNewFileWithFreeName(path, Pieces(whole));
}

std::string numberedFileName(const std::string& path, int number) {
    return numberedName(path, number, std::string::npos);
}

}  // namespace kit::io
