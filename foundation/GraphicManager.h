#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "kit/display/Bitmap.h"
#include "kit/display/BitmapData.h"
#include "kit/display/DisplayObject.h"
#include "kit/geom/Rectangle.h"

namespace wavelorn {

// The process-wide cache of bitmap pixels. It hands out smoothed bitmaps of image assets and
// of sprite-sheet frames, and every bitmap made from one key shares one copy of the pixels.
// Frames are cut out of their sheet image on first request. Nothing is evicted by itself:
// pixels are freed only by removeGraphic, removeSpriteCache and empty, and disposing them
// blanks every bitmap that shows them.
//
// Keys: an image's asset id; a sheet image key (the sheet's name with ".xml" replaced by
// ".png"); a frame key (the sheet's name, "_" and the frame's index).
class GraphicManager {
  public:
    // The one instance, made on first use and kept for the whole run.
    static GraphicManager* getInstance();

    GraphicManager();
    virtual ~GraphicManager() = default;

    // A new smoothed Bitmap over the image of `id`, or a new Sprite holding it when
    // wrapInSprite. With the cache on, the image is fetched once (past the asset lookup's own
    // cache) and kept, an image that could not be found included, so a missing id is reported
    // only once; with it off it is fetched on every call and not kept.
    std::shared_ptr<kit::DisplayObject> loadGraphic(const std::string& id,
                                                    bool wrapInSprite = false,
                                                    bool useCache = true);

    // A new smoothed Bitmap over frame `index` of the sheet called `name`, cut out of the
    // sheet image at `frame` (x, y, width, height in the sheet) when it is not cached yet,
    // or a new Sprite holding it. Frame 0 is cut anew on every call; the new pixels replace
    // the cached ones without disposing them. The sheet image is always taken through its
    // key, so `sourceImage` is not used. With an alpha image, its green channel becomes the
    // frame's alpha. When the sheet image cannot be found the frame has no pixels.
    std::shared_ptr<kit::DisplayObject> loadSpriteGraphic(
        const std::shared_ptr<kit::BitmapData>& sourceImage,
        const std::shared_ptr<kit::BitmapData>& alphaImage, const kit::Rectangle& frame,
        const std::string& name, int index, bool wrapInSprite = false);

    // Removes the entry and disposes its pixels; an absent key changes nothing.
    void removeGraphic(const std::string& key);
    // removeGraphic of frames 0 (1 with skipFirst) to count - 1 of the sheet called `name`.
    void removeSpriteCache(const std::string& name, int count, bool skipFirst = false);
    // Forgets every running-animation count, disposes every cached pixel object and starts an
    // empty cache. Bitmaps handed out before draw nothing from then on.
    void empty();
    // True when the cache holds the key, also when it holds no pixels under it.
    bool spritesheetExists(const std::string& key) const;
    // The cached whole images: keys that end in "g" (".png", ".jpg"), not frame keys.
    int getnumLoadedSpritesheets() const;
    void initialize();

    // The sheet image key of a sheet name: every ".xml" becomes ".png".
    static std::string sheetImageKey(const std::string& name);
    static std::string frameKey(const std::string& name, int index);

    // Key -> pixels; null where the asset lookup found no image.
    std::unordered_map<std::string, std::shared_ptr<kit::BitmapData>> loadGraphicCache;

  private:
    std::shared_ptr<kit::BitmapData> cutFrame(const kit::BitmapData* alphaImage,
                                              const kit::Rectangle& frame, const std::string& name,
                                              int index);
    static std::shared_ptr<kit::DisplayObject> present(std::shared_ptr<kit::BitmapData> pixels,
                                                       bool wrapInSprite);
};

}  // namespace wavelorn
