/*
 * Serves bitmaps from one shared map of key to pixels. loadGraphic fills it with whole images from
 * the asset lookup; loadSpriteGraphic cuts frames out of a sheet image, which it loads through
 * loadGraphic under the sheet's image key. present wraps the shared pixels in a new Bitmap on
 * every call, so disposing cached pixels affects every bitmap already handed out.
 */
#include "foundation/GraphicManager.h"

#include <algorithm>
#include <cmath>

#include "foundation/AppSettings.h"
#include "foundation/Assets.h"
#include "kit/base/Trace.h"
#include "kit/display/Sprite.h"

namespace wavelorn {

// A function-local static is built exactly once, even when the first calls come from several
// threads at the same time.
GraphicManager* GraphicManager::getInstance() {
    // Never destroyed: bitmaps handed out may outlive every owner of the cache.
    static GraphicManager* instance = new GraphicManager();
    return instance;
}

GraphicManager::GraphicManager() {
    initialize();
}

// Replaces the map without disposing anything, unlike empty, so bitmaps already handed out keep
// their pixels.
void GraphicManager::initialize() {
    loadGraphicCache = {};
}

// Replaces every ".xml" and resumes the search after each match. E.g.
// "spritesheets/object_crab.xml" becomes "spritesheets/object_crab.png"; a name without ".xml"
// comes back unchanged.
std::string GraphicManager::sheetImageKey(const std::string& name) {
    static const std::string from = ".xml";
    static const std::string to = ".png";
    std::string key;
    std::size_t start = 0;
    for (std::size_t at = name.find(from); at != std::string::npos; at = name.find(from, start)) {
        key.append(name, start, at - start).append(to);
        start = at + from.size();
    }
    key.append(name, start, std::string::npos);
    return key;
}

// E.g. "spritesheets/object_crab.xml" and 3 give "spritesheets/object_crab.xml_3". Because frame
// keys end in a digit, getnumLoadedSpritesheets does not count them.
std::string GraphicManager::frameKey(const std::string& name, int index) {
    return name + "_" + std::to_string(index);
}

std::shared_ptr<kit::DisplayObject> GraphicManager::present(std::shared_ptr<kit::BitmapData> pixels,
                                                            bool wrapInSprite) {
    auto bitmap = std::make_shared<kit::Bitmap>(std::move(pixels));
    bitmap->setSmoothing(true);
    if (!wrapInSprite) return bitmap;
    auto holder = std::make_shared<kit::Sprite>();
    holder->addChild(bitmap);
    return holder;
}

std::shared_ptr<kit::DisplayObject> GraphicManager::loadGraphic(const std::string& id,
                                                                bool wrapInSprite, bool useCache) {
    // The uncached path also skips the asset lookup's cache, so each call decodes the file anew.
    if (!useCache) return present(Assets::getBitmapData(id, false), wrapInSprite);
    auto cached = loadGraphicCache.find(id);
    if (cached == loadGraphicCache.end()) {
        // The asset lookup keeps no copy of its own: this cache holds the only one.
        cached = loadGraphicCache.emplace(id, Assets::getBitmapData(id, false)).first;
    }
    return present(cached->second, wrapInSprite);
}

std::shared_ptr<kit::BitmapData> GraphicManager::cutFrame(const kit::BitmapData* alphaImage,
                                                          const kit::Rectangle& frame,
                                                          const std::string& name, int index) {
    const std::string imageKey = sheetImageKey(name);
    // loadGraphic without wrapping gives a Bitmap, so this cast holds; the sheet image stays
    // cached under its own key.
    auto sheet = std::static_pointer_cast<kit::Bitmap>(loadGraphic(imageKey))->bitmapData();
    if (!sheet || !sheet->hasPixels()) {
        kit::trace("cannot cut frame " + std::to_string(index) + " of \"" + name +
                   "\": no sheet image \"" + imageKey + "\"");
        // Gives empty pixels, not null, so the frame is still cached and presented.
        return std::make_shared<kit::BitmapData>(0, 0);
    }
    const kit::Rectangle area(frame.x, frame.y, frame.width, frame.height);
    // Frame sizes come from text: anything that is not a sane pixel count cuts nothing.
    auto side = [](double v) {
        // E.g. 12.7 gives 12, -5 gives 0, 1e9 gives 32767 and NaN gives 0.
        return std::isfinite(v) ? static_cast<int>(std::clamp(v, 0.0, 32767.0)) : 0;
    };
    auto pixels = kit::BitmapData::cut(*sheet, area, side(frame.width), side(frame.height), true);
    pixels->lock();
    if (alphaImage) {
        // The alpha image is read at the frame's area in sheet coordinates, and its green channel
        // goes to the frame's alpha starting at the frame's top-left.
        pixels->copyChannel(*alphaImage, area, kit::Point(0, 0), kit::BitmapDataChannel::GREEN,
                            kit::BitmapDataChannel::ALPHA);
    }
    pixels->unlock();
    return pixels;
}

std::shared_ptr<kit::DisplayObject> GraphicManager::loadSpriteGraphic(
    const std::shared_ptr<kit::BitmapData>& /*sourceImage*/,
    const std::shared_ptr<kit::BitmapData>& alphaImage, const kit::Rectangle& frame,
    const std::string& name, int index, bool wrapInSprite) {
    const std::string key = frameKey(name, index);
    auto cached = loadGraphicCache.find(key);
    // Frame 0 is what stopped sprites show, and its cached pixels may have been disposed by
    // them; cutting it anew keeps it drawable.
    if (cached == loadGraphicCache.end() || index == 0) {
        auto pixels = cutFrame(alphaImage.get(), frame, name, index);
        cached = loadGraphicCache.insert_or_assign(key, std::move(pixels)).first;
    }
    return present(cached->second, wrapInSprite);
}

void GraphicManager::removeGraphic(const std::string& key) {
    auto entry = loadGraphicCache.find(key);
    if (entry == loadGraphicCache.end()) return;
    // The entry is erased before its pixels are disposed, so the map never holds disposed pixels;
    // an entry with null pixels is just erased.
    auto pixels = std::move(entry->second);
    loadGraphicCache.erase(entry);
    if (pixels) pixels->dispose();
}

void GraphicManager::removeSpriteCache(const std::string& name, int count, bool skipFirst) {
    // E.g. count 3 with skipFirst removes frames 1 and 2; a count of 0 or less removes nothing.
    for (int i = skipFirst ? 1 : 0; i < count; ++i) removeGraphic(frameKey(name, i));
}

void GraphicManager::empty() {
    AppSettings::getInstance()->animCache = {};
    for (auto& [key, pixels] : loadGraphicCache) {
        if (pixels) pixels->dispose();
    }
    loadGraphicCache = {};
}

bool GraphicManager::spritesheetExists(const std::string& key) const {
    return loadGraphicCache.contains(key);
}

int GraphicManager::getnumLoadedSpritesheets() const {
    int count = 0;
    for (const auto& [key, pixels] : loadGraphicCache) {
        // Null entries for images that were never found are counted too.
        if (!key.empty() && key.back() == 'g') ++count;
    }
    return count;
}

}  // namespace wavelorn
