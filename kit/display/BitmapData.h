#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "kit/base/Object.h"
#include "kit/geom/Matrix.h"
#include "kit/geom/Point.h"
#include "kit/geom/Rectangle.h"

typedef struct _cairo_surface cairo_surface_t;

namespace kit {

class DisplayObject;

namespace BitmapDataChannel {
inline constexpr int RED = 1;
inline constexpr int GREEN = 2;
inline constexpr int BLUE = 4;
inline constexpr int ALPHA = 8;
}  // namespace BitmapDataChannel

namespace image {
class Decoded;
}

// Limits for images that come from outside: downloads, and files read from disk.
struct ImageLimits {
    int maxWidth = 4096;
    int maxHeight = 4096;
    size_t maxBytes = size_t{8} << 20;  // of the encoded file
};

// Pixels, stored premultiplied in a cairo image surface. Shared by every Bitmap that shows
// them; `dispose` frees them for all holders at once, after which they behave as no pixels.
class BitmapData : public Object {
  public:
    // A width or height below 1 gives an object without pixels. The fill is ARGB; the default
    // is opaque white, also for a transparent bitmap.
    BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
    ~BitmapData() override;
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    // Decodes a PNG or JPEG file (format found from the content). Null, with one trace line,
    // when the file is missing, is no regular file (a pipe or a device is never read), exceeds
    // the limits or cannot be decoded.
    static std::shared_ptr<BitmapData> load(const std::string& path,
                                            const ImageLimits& limits = {});
    // Decodes a PNG or JPEG held in memory; null when it cannot, or when it exceeds the limits.
    static std::shared_ptr<BitmapData> decode(const uint8_t* data, size_t size,
                                              const ImageLimits& limits = {});
    // Takes over pixels decoded elsewhere (on a worker thread); null when there are none.
    static std::shared_ptr<BitmapData> adopt(image::Decoded&& decoded);

    int width() const;   // 0 without pixels
    int height() const;  // 0 without pixels
    bool transparent() const { return transparent_; }
    bool hasPixels() const { return surface_ != nullptr; }

    // Frees the pixels at once; a second call does nothing.
    void dispose();

    // Renders a display subtree on top of the existing pixels. The source's own transform
    // (position, scale, alpha, colour transform) is ignored; only `matrix` applies. The
    // painting is the renderer's, which the kit connects when it starts (a stage created, or
    // kit::startKit); before that, draw throws kit::Error. With `clipRect`, only the pixels
    // within it (snapped to whole pixels) are touched, each painted as a draw without it would
    // (but for a step of colour in smoothed pixels under a matrix that turns them).
    void draw(const DisplayObject& source, const Matrix* matrix = nullptr,
              const Rectangle* clipRect = nullptr);
    using Painter = void (*)(BitmapData& target, const DisplayObject& source, const Matrix* matrix,
                             const Rectangle* clipRect);
    static void connectPainter(Painter painter);
    // A new bitmap as BitmapData(width, height, transparent, fillColor) would be after
    // copyPixels(source, sourceRect, (0, 0)), without filling first what the copy covers: a
    // frame cut out of a sprite sheet.
    static std::shared_ptr<BitmapData> cut(const BitmapData& source, const Rectangle& sourceRect,
                                           int width, int height, bool transparent = true,
                                           uint32_t fillColor = 0xFFFFFFFF);
    // Sets every pixel of the rectangle (snapped to whole pixels, clipped to the bitmap) to the
    // ARGB colour; a bitmap that is not transparent takes it opaque.
    void fillRect(const Rectangle& rect, uint32_t color);
    // Without merging, the source pixels, alpha included, replace the destination's.
    void copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                    const BitmapData* alphaBitmap = nullptr, const Point* alphaPoint = nullptr,
                    bool mergeAlpha = false);
    void copyChannel(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                     int sourceChannel, int destChannel);
    // Unmultiplied ARGB; 0 outside the pixels or without pixels.
    uint32_t getPixel32(int x, int y) const;
    // The rectangle's pixels row by row as A, R, G, B bytes, unmultiplied; only the part
    // that lies inside the bitmap.
    std::vector<uint8_t> getPixels(const Rectangle& rect) const;
    // The pixels as they are stored, for writers that read them in place instead of copying
    // them out: native-endian 32-bit words 0xAARRGGBB with the colour premultiplied by alpha,
    // rows `rowBytes` apart, `bytes` covering every row. Empty without pixels. Valid until the
    // pixels are changed or disposed.
    struct StoredPixels {
        std::span<const uint8_t> bytes;
        int width = 0;
        int height = 0;
        int rowBytes = 0;
    };
    StoredPixels storedPixels() const;
    void lock() {}
    void unlock() {}

    // For the renderer: the pixels, and a counter that changes whenever they change.
    cairo_surface_t* surface() const { return surface_; }
    uint64_t version() const { return version_; }
    void markChanged();
    // The latest version handed out to any bitmap: while it stays put, no pixels changed.
    static uint64_t latestVersion();
    // For renderers that keep what they drew: says that one kept something of these pixels,
    // from now on counted by latestKeptChange.
    void noteKept() const { kept_ = true; }
    // Grows whenever the pixels of a bitmap that a renderer kept something of change or are
    // disposed: while it stays put, nothing kept shows old pixels. (A new bitmap, and one
    // changed before any renderer kept anything of it, can only show through a change of the
    // object that shows it.)
    static uint64_t latestKeptChange();

    // Derived pixels the renderer keeps per bitmap (mirrored copy, silhouette); dropped
    // whenever the pixels change or are disposed.
    struct DerivedCache {
        virtual ~DerivedCache() = default;
    };
    DerivedCache* derivedCache(uint64_t& versionOut) const {
        versionOut = cacheVersion_;
        return cache_.get();
    }
    void setDerivedCache(std::unique_ptr<DerivedCache> cache) const {
        cache_ = std::move(cache);
        cacheVersion_ = version_;
    }

  private:
    // Puts one row of source pixels in place, as copyPixels does.
    void storeRow(const uint32_t* source, uint32_t* dest, int width, bool mergeAlpha) const;
    explicit BitmapData(cairo_surface_t* adopted, bool transparent);
    cairo_surface_t* surface_ = nullptr;
    bool transparent_ = true;
    uint64_t version_ = 1;
    mutable std::unique_ptr<DerivedCache> cache_;
    mutable uint64_t cacheVersion_ = 0;
    mutable bool kept_ = false;
};

}  // namespace kit
