#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "foundation/Font.h"
#include "kit/base/ByteArray.h"
#include "kit/display/BitmapData.h"
#include "kit/media/Sound.h"

namespace wavelorn {

// The files the app reads from beside itself, looked up by id. An id is the file's path
// relative to the application folder; the folder is the one that holds the executable, so the
// app finds its files from any working directory. Getters give null (and write one trace line)
// for an id they cannot serve; nothing is thrown.
class Assets {
  public:
    Assets() = delete;

    // id -> path of the file (the path is the id itself).
    static std::unordered_map<std::string, std::string> resourceNames;
    // id -> "image", "sound", "music" or "text".
    static std::unordered_map<std::string, std::string> resourceTypes;
    // Images loaded with the cache on; kept for the rest of the run.
    static std::unordered_map<std::string, std::shared_ptr<kit::BitmapData>> cachedBitmapData;
    static bool initialized;

    // Fills the two tables from the manifest, on the first call only.
    static void initialize();

    // The decoded image of an "image" id. With the cache on, every caller shares one image;
    // with it off the caller gets an image of its own and the cache is neither read nor
    // written. A file that is missing or cannot be decoded gives null and is not cached, so a
    // later call tries again.
    static std::shared_ptr<kit::BitmapData> getBitmapData(const std::string& id,
                                                          bool useCache = true);
    // A new sound of a "sound" id (an effect) or a "music" id (streamed as music). A file
    // that cannot be read gives a sound that plays nothing (the sound writes its own trace).
    static std::shared_ptr<kit::Sound> getSound(const std::string& id);
    // The whole file of any manifest id; null when it is not listed or cannot be read.
    static std::shared_ptr<kit::ByteArray> getBytes(const std::string& id);
    // The whole file of any manifest id as UTF-8 text.
    static std::optional<std::string> getText(const std::string& id);
    // A font of a "font" id; the manifest lists none.
    static std::shared_ptr<Font> getFont(const std::string& id);
    // The file's path of a listed id; nothing, and no trace, otherwise.
    static std::optional<std::string> getResourceName(const std::string& id);

    // The folder against which ids are resolved: by default (or after setting an empty one)
    // the executable's folder.
    static void setAssetRoot(std::string folder);
    static const std::string& assetRoot();

    // Forgets the tables and the image cache and goes back to the executable's folder (tests).
    static void reset();

  private:
    static std::string pathOf(const std::string& id);
    static const std::string* typeOf(const std::string& id);
};

}  // namespace wavelorn
