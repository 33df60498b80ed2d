/*
 * Compares the sound and music ids this generator makes with the manifest's Sound and Music
 * entries. generatedIds builds a path for each effect, spoken name and track.
 * differencesFromManifest reports duplicates, ids missing from the manifest, and manifest ids with
 * no recipe; an empty list means the two agree.
 */
#include "tools/soundgen/ManifestCheck.h"

#include <set>

#include "foundation/manifest/AssetManifest.h"
#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Music.h"
#include "tools/soundgen/Voices.h"

namespace soundgen {

std::vector<std::string> generatedIds() {
    std::vector<std::string> ids;
    for (const EffectRecipe& r : effectRecipes())
        ids.push_back(std::string("assets/sounds/") + r.file);
    for (const SpokenName& n : spokenNames())
        ids.push_back(std::string("assets/sounds/VO/") + n.file);
    for (const MusicTrack& t : musicTracks()) ids.push_back(std::string("assets/music/") + t.file);
    return ids;
}

std::vector<std::string> differencesFromManifest() {
    std::set<std::string> wanted;
    for (const wavelorn::AssetEntry& entry : wavelorn::kAssetManifest) {
        if (entry.type == wavelorn::AssetType::Sound || entry.type == wavelorn::AssetType::Music)
            wanted.emplace(entry.id);
    }
    std::vector<std::string> differences;
    std::set<std::string> made;
    for (const std::string& id : generatedIds()) {
        // A duplicate id that the manifest also lacks is reported under both messages.
        if (!made.insert(id).second) differences.push_back("made twice: " + id);
        if (!wanted.count(id)) differences.push_back("not in the manifest: " + id);
    }
    for (const std::string& id : wanted) {
        if (!made.count(id)) differences.push_back("no recipe for " + id);
    }
    return differences;
}

}  // namespace soundgen
