#pragma once

#include <string>
#include <vector>

namespace soundgen {

// The ids this generator writes ("assets/sounds/...", "assets/sounds/VO/...", "assets/music/...").
std::vector<std::string> generatedIds();

// One line for each sound or music id of the app's manifest that no recipe makes, and for each
// file made that the manifest does not know: both would be a silent gap in the app.
std::vector<std::string> differencesFromManifest();

}  // namespace soundgen
