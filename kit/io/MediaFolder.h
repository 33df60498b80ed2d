#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "kit/io/Result.h"

namespace kit::io {

// Where the device keeps pictures, as the app names it in its file paths.
inline constexpr std::string_view kDeviceMediaFolder = "/media/internal/";

// The folder that pictures are saved in, ending in "/": the device's media folder when it
// exists and can be written; otherwise (a desktop) the user's pictures folder, created when
// missing, so saving works for a user without root.
Result<std::string> mediaFolder();

// A path under "/media/internal/" moved into mediaFolder(), keeping the rest of the path;
// any other path comes back unchanged.
Result<std::string> mapMediaPath(std::string_view devicePath);

// The user's pictures folder as `xdg-user-dir PICTURES` finds it: XDG_PICTURES_DIR from
// $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config/user-dirs.dirs), else ~/Pictures. Not created.
// Empty when there is no home folder.
std::string userPicturesFolder();

// Tests put the device's media folder somewhere else; nullopt restores "/media/internal/".
void setDeviceMediaFolder(std::optional<std::string> folder);

}  // namespace kit::io
