/*
 * Picks the folder that pictures are saved in and rewrites device paths into it. mediaFolder takes
 * the device folder when it is a writable directory. Otherwise it reads XDG_PICTURES_DIR from
 * user-dirs.dirs, falling back to home plus "/Pictures", creates every missing folder and checks
 * the result can be written. mapMediaPath calls mediaFolder only for paths under
 * kDeviceMediaFolder, and each call checks the file system again. setDeviceMediaFolder changes the
 * override that deviceFolder reads on later calls.
 */
#include "kit/io/MediaFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace kit::io {
namespace {

// Unset means kDeviceMediaFolder is used.
std::optional<std::string> deviceFolderOverride;

std::string withSlash(std::string folder) {
    // "/tmp/pics" becomes "/tmp/pics/"; an empty string becomes "/".
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string deviceFolder() {
    return withSlash(deviceFolderOverride ? *deviceFolderOverride
                                          : std::string(kDeviceMediaFolder));
}

bool isWritableFolder(const std::string& folder) {
    struct stat info {};
    // Search permission is needed as well as write permission to create files inside the
    // directory.
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string homeFolder() {
    // A set, non-empty HOME wins over the password database entry.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

std::string configFolder(const std::string& home) {
    // Only an absolute XDG_CONFIG_HOME counts; a relative one is ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return config;
    return home + "/.config";
}

// One value of user-dirs.dirs: shell-quoted, "$HOME/..." or an absolute path. Empty when the
// value is neither.
std::string expandUserDir(std::string_view raw, const std::string& home) {
    std::string value;
    if (!raw.empty() && raw.front() == '"') {
        for (std::size_t i = 1; i < raw.size() && raw[i] != '"'; ++i) {
            // A backslash keeps the next character literally, so an escaped quote does not end the
            // value.
            if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
            value += raw[i];
        }
    } else {
        // An unquoted value ends at the first space, tab or '#'.
        value = std::string(raw.substr(0, raw.find_first_of(" \t#")));
    }
    if (value == "$HOME") return home;
    // substr(5) keeps the slash: "$HOME/Pictures" with home "/home/a" gives "/home/a/Pictures".
    if (value.rfind("$HOME/", 0) == 0) return home + value.substr(5);
    if (!value.empty() && value.front() == '/') return value;
    return {};
}

std::string picturesFolderFromConfig(const std::string& home) {
    std::ifstream file(configFolder(home) + "/user-dirs.dirs");
    std::string found;
    std::string line;
    constexpr std::string_view key = "XDG_PICTURES_DIR=";
    while (std::getline(file, line)) {
        const auto start = line.find_first_not_of(" \t");
        // Leading blanks are skipped; comment lines and other keys do not start with the key and
        // are passed over.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        // The file is read as the shell reads it: a later assignment wins.
        if (std::string value =
                expandUserDir(std::string_view(line).substr(start + key.size()), home);
            !value.empty()) {
            found = std::move(value);
        }
    }
    return found;
}

// mkdir -p: every missing folder on the way is created.
int createFolders(const std::string& folder) {
    // Each prefix ending before a slash is made in turn, then the whole path: "/a/b" tries "/a",
    // then "/a/b". The search starts at 1 so a leading slash gives no empty part.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        // An existing folder is fine; any other error stops and is returned.
        if (!part.empty() && ::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return errno;
        if (slash == std::string::npos) return 0;
    }
}

}  // namespace

std::string userPicturesFolder() {
    const std::string home = homeFolder();
    if (home.empty()) return {};
    std::string configured = picturesFolderFromConfig(home);
    return configured.empty() ? home + "/Pictures" : configured;
}

Result<std::string> mediaFolder() {
    const std::string device = deviceFolder();
    // The device folder already ends in "/".
    if (isWritableFolder(device)) return Result<std::string>::success(device);

    const std::string pictures = userPicturesFolder();
    if (pictures.empty()) {
        return Result<std::string>::failure("no folder for pictures: " + device +
                                            " cannot be written and there is no home folder");
    }
    if (const int error = createFolders(pictures)) {
        return Result<std::string>::failure("cannot create the pictures folder \"" + pictures +
                                            "\": " + std::strerror(error));
    }
    if (!isWritableFolder(pictures)) {
        return Result<std::string>::failure("the pictures folder \"" + pictures +
                                            "\" cannot be written");
    }
    // A configured folder may lack the trailing slash.
    return Result<std::string>::success(withSlash(pictures));
}

Result<std::string> mapMediaPath(std::string_view devicePath) {
    // The prefix includes the trailing slash, so "/media/internal" itself passes through
    // unchanged; "/media/internal/a/x.jpg" becomes the folder plus "a/x.jpg".
    if (devicePath.rfind(kDeviceMediaFolder, 0) != 0)
        return Result<std::string>::success(std::string(devicePath));
    auto folder = mediaFolder();
    if (!folder) return folder;
    return Result<std::string>::success(folder.value() +
                                        std::string(devicePath.substr(kDeviceMediaFolder.size())));
}

void setDeviceMediaFolder(std::optional<std::string> folder) {
    deviceFolderOverride = std::move(folder);
}

}  // namespace kit::io
