/*
 * Gives a file its final name only when that name is free, trying the methods in order from the
 * one given. A method falls through to the next only when its errno is one of those taken to mean
 * "not available here". Any other result, including EEXIST, is returned.
 */
#include "kit/io/NoReplaceRename.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kit::io {
namespace {

bool unsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EPERM ||
           error == EMLINK;
}

int noReplaceRename(const std::string& from, const std::string& to) {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ? 0
                                                                                            : errno;
}

int hardLink(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

int reservation(const std::string& from, const std::string& to) {
    // O_EXCL fails with EEXIST on a taken name, so the empty file holds the name until the rename
    // replaces it.
    const int reserved = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (reserved < 0) return errno;
    ::close(reserved);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        // errno is saved before unlink can change it; the empty reservation is then removed.
        const int error = errno;
        ::unlink(to.c_str());
        return error;
    }
    return 0;
}

}  // namespace

int renameWithoutReplacing(const std::string& from, const std::string& to, RenameMethod first) {
    int error = EINVAL;
    switch (first) {
        case RenameMethod::NoReplaceRename:
            error = noReplaceRename(from, to);
            if (!unsupported(error)) return error;
            [[fallthrough]];
        case RenameMethod::HardLink:
            error = hardLink(from, to);
            if (!unsupported(error)) return error;
            [[fallthrough]];
        case RenameMethod::Reservation:
            return reservation(from, to);
    }
    // Reached only for a value outside the enum.
    return error;
}

}  // namespace kit::io
