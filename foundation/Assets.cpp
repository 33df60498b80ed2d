/*
 * Maps manifest ids to files under an asset root and loads them with the loader that fits their
 * type. The name and type tables are filled from kAssetManifest on the first getter call. Each id
 * is its own file name, stored with a type word. Images loaded with caching stay in
 * cachedBitmapData until reset. The root is either set explicitly or taken from the executable's
 * folder on first use. Every lookup failure writes a trace line and returns null or nullopt,
 * except where the loader itself reports.
 */
#include "foundation/Assets.h"

#include <unistd.h>

#include <climits>

#include "foundation/manifest/AssetManifest.h"
#include "kit/base/Trace.h"

namespace wavelorn {

std::unordered_map<std::string, std::string> Assets::resourceNames;
std::unordered_map<std::string, std::string> Assets::resourceTypes;
std::unordered_map<std::string, std::shared_ptr<kit::BitmapData>> Assets::cachedBitmapData;
bool Assets::initialized = false;

namespace {

const char* typeName(AssetType type) {
    switch (type) {
        case AssetType::Image:
            return "image";
        case AssetType::Sound:
            return "sound";
        case AssetType::Music:
            return "music";
        case AssetType::Text:
            return "text";
    }
    return "";
}

// The folder of the running executable; the current folder when it cannot be found.
std::string executableFolder() {
    char buffer[PATH_MAX];
    // readlink does not null-terminate, so the string is built from the returned length n. Reading
    // at most size-1 bytes keeps room in the buffer.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return ".";
    std::string path(buffer, static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // An executable at "/game" gives "/" rather than an empty folder; "/opt/app/bin/game" gives
    // "/opt/app/bin".
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string& rootSetting() {
    static std::string root;
    return root;
}

std::string quoted(const std::string& id) {
    return "\"" + id + "\"";
}

}  // namespace

void Assets::initialize() {
    // The flag is set only after the loop, so repeated calls do no work once the tables are
    // filled.
    if (initialized) return;
    for (const AssetEntry& entry : kAssetManifest) {
        const std::string id(entry.id);
        resourceNames[id] = id;
        resourceTypes[id] = typeName(entry.type);
    }
    initialized = true;
}

const std::string* Assets::typeOf(const std::string& id) {
    auto it = resourceTypes.find(id);
    return it == resourceTypes.end() ? nullptr : &it->second;
}

std::string Assets::pathOf(const std::string& id) {
    const std::string& root = assetRoot();
    const std::string& name = resourceNames.at(id);
    // Both "/data/" and "/data" joined with "a.png" give "/data/a.png". resourceNames.at throws
    // for an unlisted id, so callers check the id first.
    if (root.back() == '/') return root + name;
    return root + "/" + name;
}

std::shared_ptr<kit::BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
    initialize();
    const std::string* type = typeOf(id);
    // A listed id of another type, such as a sound, gets the same message as an unknown id.
    if (!type || *type != "image") {
        kit::trace("[nme.Assets] There is no BitmapData asset with an ID of " + quoted(id));
        return nullptr;
    }
    if (useCache) {
        auto cached = cachedBitmapData.find(id);
        if (cached != cachedBitmapData.end()) return cached->second;
    }
    // The loader writes the trace line when the file is missing or broken.
    auto image = kit::BitmapData::load(pathOf(id));
    // Failed loads are not cached, so a later call tries the file again.
    if (useCache && image) cachedBitmapData[id] = image;
    return image;
}

std::shared_ptr<kit::Sound> Assets::getSound(const std::string& id) {
    initialize();
    const std::string* type = typeOf(id);
    // The second constructor argument is the only thing that tells a music asset from a sound
    // effect.
    if (type && *type == "sound") return std::make_shared<kit::Sound>(pathOf(id), false);
    if (type && *type == "music") return std::make_shared<kit::Sound>(pathOf(id), true);
    kit::trace("[nme.Assets] There is no Sound asset with an ID of " + quoted(id));
    return nullptr;
}

std::shared_ptr<kit::ByteArray> Assets::getBytes(const std::string& id) {
    initialize();
    // Any listed id is accepted whatever its type, so an image's raw bytes can be read this way
    // too.
    if (!resourceNames.contains(id)) {
        kit::trace("[nme.Assets] There is no String or ByteArray asset with an ID of " +
                   quoted(id));
        return nullptr;
    }
    return kit::ByteArray::readFile(pathOf(id));
}

std::optional<std::string> Assets::getText(const std::string& id) {
    auto bytes = getBytes(id);
    if (!bytes) return std::nullopt;
    // The whole buffer is read as UTF-8 text.
    return bytes->readUTFBytes(bytes->length());
}

std::shared_ptr<Font> Assets::getFont(const std::string& id) {
    initialize();
    const std::string* type = typeOf(id);
    if (type && *type == "font") return std::make_shared<Font>(pathOf(id));
    kit::trace("[nme.Assets] There is no Font asset with an ID of " + quoted(id));
    return nullptr;
}

std::optional<std::string> Assets::getResourceName(const std::string& id) {
    initialize();
    auto it = resourceNames.find(id);
    if (it == resourceNames.end()) return std::nullopt;
    return it->second;
}

void Assets::setAssetRoot(std::string folder) {
    rootSetting() = std::move(folder);
}

const std::string& Assets::assetRoot() {
    std::string& root = rootSetting();
    // An empty root is resolved on first use and remembered. setAssetRoot("") therefore makes the
    // next call fall back to the executable's folder.
    if (root.empty()) root = executableFolder();
    return root;
}

void Assets::reset() {
    resourceNames.clear();
    resourceTypes.clear();
    cachedBitmapData.clear();
    initialized = false;
    // The next getter call rebuilds the tables, and the root is found again unless it is set
    // first. Bitmaps dropped from the cache stay alive for any holder that still has them.
    rootSetting().clear();
}

}  // namespace wavelorn
