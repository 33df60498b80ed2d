/*
 * Keeps premultiplied 32-bit pixels in one cairo image surface per BitmapData and does the pixel
 * work on them: construction with a fill, loading and decoding, fills, clipped copies of pixels
 * and of single channels, and unmultiplied reads. Fractional rectangles go through snap and then
 * intersect or copyArea before any row is touched, so only whole pixels inside both bitmaps are
 * written. fillRect, copyPixels and copyChannel each flush the surface, write rows through
 * pointers from row and mark the surface dirty. Then they call markChanged, which hands out a new
 * version and drops the derived cache.
 */
#include "kit/display/BitmapData.h"

#include <cairo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>

#include "kit/base/Error.h"
#include "kit/base/Trace.h"
#include "kit/display/ImageDecoder.h"
#include "kit/display/ImageSurface.h"
#include "kit/display/PixelMath.h"

namespace kit {
namespace {

// Versions are unique across all bitmaps, so a renderer that remembers (address, version) is
// never fooled by a new bitmap that happens to reuse a freed one's address.
std::atomic<uint64_t> versionCounter{1};

// Moved only by markChanged, and only for a bitmap that noteKept has marked.
std::atomic<uint64_t> keptChangeCounter{1};

// Pre-increment on an atomic means concurrent callers never get the same value, and the first
// version handed out is 2.
uint64_t nextVersion() {
    return ++versionCounter;
}

// Reads a whole regular file of at most `maxBytes`. Anything else is refused before it is read:
// a pipe would wait for a writer for ever, a device such as /dev/zero would never end.
bool readImageFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out,
                   std::string& why) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        why = "not a regular file";
        return false;
    }
    // Without blocking, in case it was swapped for a pipe since.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    // Checked again on the descriptor itself, because the path may have been replaced between stat
    // and open.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok) why = "not a regular file";
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    if (ok && uint64_t(info.st_size) > maxBytes) {
        ok = false;
        why = tooLarge;
    }
    // Example: a 100-byte file under the 8 MiB default gets a 101-byte buffer. The reads return
    // 100 and then 0, and the buffer is trimmed to 100.
    if (ok) {
        // One byte more than allowed, to notice a file that grew since it was looked at.
        out.resize(std::min<uint64_t>(uint64_t(info.st_size), maxBytes) + 1);
        size_t got = 0;
        while (got < out.size()) {
            ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ok = false;
                why = std::strerror(errno);
            }
            // Zero means end of file; a failed read also stops here, with ok already cleared.
            if (n <= 0) break;
            got += size_t(n);
            // Grows the buffer, at most to one byte past the limit, when the file holds more than
            // fstat said. Example: a size reported as 0 with maxBytes 10 grows the buffer to 1, 2,
            // 4, 8 and then 11, and an 11th byte read makes the file too large.
            if (got == out.size() && got <= maxBytes) out.resize(std::min(got * 2, maxBytes + 1));
        }
        if (ok && got > maxBytes) {
            ok = false;
            why = tooLarge;
        }
        out.resize(got);
    }
    ::close(fd);
    return ok;
}

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

// Clamps to ±1e9 before converting, so the int cannot overflow; NaN fails the first test and gives
// -1e9. Halves round away from zero: 2.5 gives 3.
int roundToInt(double v) {
    if (!(v > -1e9)) return -1000000000;
    if (!(v < 1e9)) return 1000000000;
    return static_cast<int>(std::lround(v));
}

// A rectangle given in fractional coordinates, snapped to whole pixels edge by edge.
PixelRect snap(const Rectangle& r) {
    // Rounding the edges rather than the width means rectangles sharing an edge still share it
    // after snapping. For example, x 0.6 with width 0.8 gives edges 1 and 1, which is empty, while
    // x 0.4 with width 0.4 gives edges 0 and 1, one pixel.
    if (r.isEmpty()) return {};
    int l = roundToInt(r.x), t = roundToInt(r.y);
    int rr = roundToInt(r.x + r.width), b = roundToInt(r.y + r.height);
    return {l, t, rr - l, b - t};
}

// The result is all zero when the two do not overlap or only touch; e.g. {-5, 0, 10, 10} with {0,
// 0, 8, 8} gives {0, 0, 5, 8}.
PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    int l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    int r = std::min(a.x + a.width, b.x + b.width), bt = std::min(a.y + a.height, b.y + b.height);
    if (r <= l || bt <= t) return {};
    return {l, t, r - l, bt - t};
}

// Rows are the surface's stride apart, and cairo may make the stride wider than 4 * width; callers
// flush first and pass only rows inside the surface.
uint32_t* row(cairo_surface_t* s, int y) {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                       static_cast<ptrdiff_t>(y) *
                                           cairo_image_surface_get_stride(s));
}

// The part of a copy that both bitmaps can take: the source rectangle clipped to the source,
// then its image at the destination clipped to the destination.
struct CopyArea {
    PixelRect src;
    int dx = 0, dy = 0;
    bool isEmpty() const { return src.isEmpty(); }
};

// Example: a 10x10 source, sourceRect (-2, 0, 6, 4), a 5x5 destination and destPoint (1, 1). The
// source clip gives {0, 0, 4, 4}, so the destination starts at (3, 1); its clip gives {3, 1, 2,
// 4}, and the result is src {0, 0, 2, 4} at (3, 1).
CopyArea copyArea(int srcW, int srcH, const Rectangle& sourceRect, int dstW, int dstH,
                  const Point& destPoint) {
    PixelRect requested = snap(sourceRect);
    PixelRect src = intersect(requested, {0, 0, srcW, srcH});
    if (src.isEmpty()) return {};
    // Moves the destination by whatever the source clip cut off at the left and top, so each pixel
    // stays where destPoint puts it.
    int dx = roundToInt(destPoint.x) + (src.x - requested.x);
    int dy = roundToInt(destPoint.y) + (src.y - requested.y);
    PixelRect dst = intersect({dx, dy, src.width, src.height}, {0, 0, dstW, dstH});
    if (dst.isEmpty()) return {};
    src.x += dst.x - dx;
    src.y += dst.y - dy;
    src.width = dst.width;
    src.height = dst.height;
    return {src, dst.x, dst.y};
}

// Returns the bit position of the channel's byte in an 0xAARRGGBB word; a combination such as RED
// | GREEN gives -1, which callers treat as nothing to do.
int channelShift(int channel) {
    switch (channel) {
        case BitmapDataChannel::RED:
            return 16;
        case BitmapDataChannel::GREEN:
            return 8;
        case BitmapDataChannel::BLUE:
            return 0;
        case BitmapDataChannel::ALPHA:
            return 24;
        default:
            return -1;
    }
}

}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : transparent_(transparent), version_(nextVersion()) {
    // Leaves surface_ null, so hasPixels is false and width and height report 0, though a version
    // was still taken.
    if (width < 1 || height < 1) return;
    cairo_surface_t* s = createUnclearedImageSurface(width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        // Too large for the back end: behave as no pixels rather than fail.
        cairo_surface_destroy(s);
        trace("BitmapData: cannot make " + std::to_string(width) + "x" + std::to_string(height) +
              " pixels");
        return;
    }
    // An opaque bitmap ignores the alpha byte of the fill: 0x00FF0000 is filled as 0xFFFF0000.
    if (!transparent) fillColor |= 0xFF000000u;
    uint32_t fill = pixel::premultiply(fillColor);
    // Every pixel of every row is written, so the uncleared surface's earlier content never shows.
    for (int y = 0; y < height; ++y) {
        uint32_t* r = row(s, y);
        std::fill(r, r + width, fill);
    }
    cairo_surface_mark_dirty(s);
    surface_ = s;
}

BitmapData::BitmapData(cairo_surface_t* adopted, bool transparent)
    : surface_(adopted), transparent_(transparent), version_(nextVersion()) {}

uint64_t BitmapData::latestVersion() {
    return versionCounter.load();
}

uint64_t BitmapData::latestKeptChange() {
    return keptChangeCounter.load();
}

BitmapData::~BitmapData() {
    cache_.reset();  // derived pixels may view this memory
    if (surface_) cairo_surface_destroy(surface_);
}

// The reading enforces only maxBytes; all the limits are passed on to the decoder.
std::shared_ptr<BitmapData> BitmapData::load(const std::string& path, const ImageLimits& limits) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!readImageFile(path, limits.maxBytes, bytes, why)) {
        trace("cannot read image \"" + path + "\": " + why);
        return nullptr;
    }
    image::Decoded d = image::decode(bytes.data(), bytes.size(), limits);
    if (!d.surface()) {
        trace("cannot decode image \"" + path + "\": " + d.error());
        return nullptr;
    }
    return adopt(std::move(d));
}

std::shared_ptr<BitmapData> BitmapData::decode(const uint8_t* data, size_t size,
                                               const ImageLimits& limits) {
    return adopt(image::decode(data, size, limits));
}

std::shared_ptr<BitmapData> BitmapData::adopt(image::Decoded&& decoded) {
    cairo_surface_t* s = decoded.take();
    if (!s) return nullptr;
    // Built with new rather than make_shared, because this constructor is private.
    return std::shared_ptr<BitmapData>(new BitmapData(s, true));
}

int BitmapData::width() const {
    return surface_ ? cairo_image_surface_get_width(surface_) : 0;
}

int BitmapData::height() const {
    return surface_ ? cairo_image_surface_get_height(surface_) : 0;
}

void BitmapData::dispose() {
    // Without pixels nothing happens: the version stays and no kept change is counted.
    if (!surface_) return;
    markChanged();  // drops derived pixels, which may view this memory, first
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
}

namespace {
// A plain function pointer, null until connectPainter is called; draw throws while it is null.
BitmapData::Painter connectedPainter = nullptr;
}  // namespace

void BitmapData::connectPainter(Painter painter) {
    connectedPainter = painter;
}

void BitmapData::draw(const DisplayObject& source, const Matrix* matrix,
                      const Rectangle* clipRect) {
    if (!connectedPainter) throw Error("BitmapData::draw before the kit has started");
    connectedPainter(*this, source, matrix, clipRect);
}

void BitmapData::fillRect(const Rectangle& rect, uint32_t color) {
    if (!surface_) return;
    // Example: rect (0.5, 0.5, 2, 2) snaps to edges 1 and 3 on each axis, filling the 2x2 square
    // at (1, 1).
    const PixelRect area = intersect(snap(rect), {0, 0, width(), height()});
    if (area.isEmpty()) return;
    if (!transparent_) color |= 0xFF000000u;
    const uint32_t fill = pixel::premultiply(color);
    cairo_surface_flush(surface_);
    for (int y = area.y; y < area.y + area.height; ++y) {
        uint32_t* r = row(surface_, y) + area.x;
        std::fill(r, r + area.width, fill);
    }
    cairo_surface_mark_dirty(surface_);
    markChanged();
}

void BitmapData::markChanged() {
    version_ = nextVersion();
    // Only bitmaps that a renderer has noted move this counter.
    if (kept_) ++keptChangeCounter;
    cache_.reset();
    // Alongside the null cache, a cache version of 0 matches no version, since versions start at
    // 2.
    cacheVersion_ = 0;
}

std::shared_ptr<BitmapData> BitmapData::cut(const BitmapData& source, const Rectangle& sourceRect,
                                            int width, int height, bool transparent,
                                            uint32_t fillColor) {
    // The fast path needs pixels in the source and a copy that covers the whole new bitmap exactly
    // from (0, 0), e.g. a 32x32 frame at (64, 0) in a 256x256 sheet. Otherwise, or when the
    // surface cannot be made, it falls back to the filling constructor followed by copyPixels.
    if (width >= 1 && height >= 1 && source.surface_) {
        const CopyArea area =
            copyArea(source.width(), source.height(), sourceRect, width, height, Point(0, 0));
        if (!area.isEmpty() && area.dx == 0 && area.dy == 0 && area.src.width == width &&
            area.src.height == height) {
            cairo_surface_t* s = createUnclearedImageSurface(width, height);
            if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
                // storeRow below uses the new bitmap's transparent flag, so an opaque cut stores
                // every colour with full alpha.
                std::shared_ptr<BitmapData> data(new BitmapData(s, transparent));
                cairo_surface_flush(source.surface_);
                for (int y = 0; y < height; ++y)
                    data->storeRow(row(source.surface_, area.src.y + y) + area.src.x, row(s, y),
                                   width, false);
                // No markChanged is needed: the new bitmap already has a fresh version and no
                // cache.
                cairo_surface_mark_dirty(s);
                return data;
            }
            cairo_surface_destroy(s);
        }
    }
    auto data = std::make_shared<BitmapData>(width, height, transparent, fillColor);
    data->copyPixels(source, sourceRect, Point(0, 0));
    return data;
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect,
                            const Point& destPoint, const BitmapData* alphaBitmap,
                            const Point* alphaPoint, bool mergeAlpha) {
    if (!surface_ || !source.surface_) return;
    CopyArea area =
        copyArea(source.width(), source.height(), sourceRect, width(), height(), destPoint);
    if (area.isEmpty()) return;
    cairo_surface_flush(source.surface_);
    cairo_surface_flush(surface_);

    const int w = area.src.width, h = area.src.height;
    if (!alphaBitmap && &source != this) {
        // Straight from the source's rows: nothing to gather first.
        for (int y = 0; y < h; ++y)
            storeRow(row(source.surface_, area.src.y + y) + area.src.x,
                     row(surface_, area.dy + y) + area.dx, w, mergeAlpha);
        cairo_surface_mark_dirty(surface_);
        markChanged();
        return;
    }
    // Gather the source rows first: the source may be this very bitmap, overlapping the target.
    std::unique_ptr<uint32_t[]> gathered(new uint32_t[static_cast<size_t>(w) * h]);
    uint32_t* src = gathered.get();
    for (int y = 0; y < h; ++y)
        std::memcpy(&src[static_cast<size_t>(y) * w],
                    row(source.surface_, area.src.y + y) + area.src.x, static_cast<size_t>(w) * 4);

    if (alphaBitmap) {
        // The alpha bitmap's alpha, placed at alphaPoint relative to the source rectangle, scales
        // the source; where it does not reach, the source counts as transparent.
        cairo_surface_t* as = alphaBitmap->surface_;
        int ax = alphaPoint ? roundToInt(alphaPoint->x) : 0;
        int ay = alphaPoint ? roundToInt(alphaPoint->y) : 0;
        int aw = alphaBitmap->width(), ah = alphaBitmap->height();
        if (as) cairo_surface_flush(as);
        PixelRect requested = snap(sourceRect);
        for (int y = 0; y < h; ++y) {
            // The alpha bitmap is aligned with the requested source rectangle, not the clipped
            // one. With alphaPoint (0, 0) and a sourceRect starting at y -2 that was clipped to 0,
            // the first row copied reads alpha row 2.
            int sy = ay + area.src.y - requested.y + y;
            for (int x = 0; x < w; ++x) {
                int sx = ax + area.src.x - requested.x + x;
                // Outside the alpha bitmap, or when it has no pixels, the factor is 0.
                uint32_t a = (as && sx >= 0 && sy >= 0 && sx < aw && sy < ah)
                                 ? pixel::alphaOf(row(as, sy)[sx])
                                 : 0;
                uint32_t& p = src[static_cast<size_t>(y) * w + x];
                p = pixel::pack(
                    pixel::mul255(pixel::alphaOf(p), a), pixel::mul255(pixel::redOf(p), a),
                    pixel::mul255(pixel::greenOf(p), a), pixel::mul255(pixel::blueOf(p), a));
            }
        }
    }

    for (int y = 0; y < h; ++y)
        storeRow(&src[static_cast<size_t>(y) * w], row(surface_, area.dy + y) + area.dx, w,
                 mergeAlpha);
    cairo_surface_mark_dirty(surface_);
    markChanged();
}

// Merging puts the source over the destination whatever the transparent flag says; without
// merging, a transparent bitmap takes the premultiplied words as they are.
void BitmapData::storeRow(const uint32_t* s, uint32_t* d, int w, bool mergeAlpha) const {
    if (mergeAlpha) {
        for (int x = 0; x < w; ++x) d[x] = pixel::over(s[x], d[x]);
    } else if (transparent_) {
        std::memcpy(d, s, static_cast<size_t>(w) * 4);
    } else {
        // An opaque bitmap keeps no alpha: the colour lands fully opaque.
        for (int x = 0; x < w; ++x) d[x] = pixel::unpremultiply(s[x]) | 0xFF000000u;
    }
}

void BitmapData::copyChannel(const BitmapData& source, const Rectangle& sourceRect,
                             const Point& destPoint, int sourceChannel, int destChannel) {
    if (!surface_ || !source.surface_) return;
    int from = channelShift(sourceChannel), to = channelShift(destChannel);
    if (from < 0 || to < 0) return;
    if (to == 24 && !transparent_) return;  // an opaque bitmap has no alpha to set
    CopyArea area =
        copyArea(source.width(), source.height(), sourceRect, width(), height(), destPoint);
    if (area.isEmpty()) return;
    cairo_surface_flush(source.surface_);
    cairo_surface_flush(surface_);
    const int w = area.src.width, h = area.src.height;
    // All source values are gathered before any write, so a copy within one bitmap never reads a
    // channel it has already overwritten.
    std::vector<uint32_t> values(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* s = row(source.surface_, area.src.y + y) + area.src.x;
        for (int x = 0; x < w; ++x)
            values[static_cast<size_t>(y) * w + x] = (pixel::unpremultiply(s[x]) >> from) & 0xFF;
    }
    for (int y = 0; y < h; ++y) {
        uint32_t* d = row(surface_, area.dy + y) + area.dx;
        for (int x = 0; x < w; ++x) {
            // Each destination pixel is unmultiplied, has its one byte replaced and is
            // premultiplied again, so writing ALPHA rescales the stored colour to the new alpha.
            uint32_t plain = pixel::unpremultiply(d[x]);
            plain = (plain & ~(0xFFu << to)) | (values[static_cast<size_t>(y) * w + x] << to);
            d[x] = pixel::premultiply(plain);
        }
    }
    cairo_surface_mark_dirty(surface_);
    markChanged();
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width() || y >= height()) return 0;
    cairo_surface_flush(surface_);
    return pixel::unpremultiply(row(surface_, y)[x]);
}

std::vector<uint8_t> BitmapData::getPixels(const Rectangle& rect) const {
    std::vector<uint8_t> out;
    if (!surface_) return out;
    PixelRect r = intersect(snap(rect), {0, 0, width(), height()});
    if (r.isEmpty()) return out;
    cairo_surface_flush(surface_);
    // Four bytes per pixel, so a 3x2 area gives 24 bytes. They are written one by one, so the
    // order is A, R, G, B on any byte order.
    out.resize(static_cast<size_t>(r.width) * r.height * 4);
    uint8_t* o = out.data();
    for (int y = r.y; y < r.y + r.height; ++y) {
        const uint32_t* s = row(surface_, y) + r.x;
        for (int x = 0; x < r.width; ++x) {
            uint32_t p = pixel::unpremultiply(s[x]);
            *o++ = static_cast<uint8_t>(pixel::alphaOf(p));
            *o++ = static_cast<uint8_t>(pixel::redOf(p));
            *o++ = static_cast<uint8_t>(pixel::greenOf(p));
            *o++ = static_cast<uint8_t>(pixel::blueOf(p));
        }
    }
    return out;
}

BitmapData::StoredPixels BitmapData::storedPixels() const {
    if (!surface_) return {};
    cairo_surface_flush(surface_);
    // The stride may exceed 4 * width, so bytes spans stride * height and includes any padding at
    // the end of rows.
    const int stride = cairo_image_surface_get_stride(surface_);
    const int h = height();
    return {{cairo_image_surface_get_data(surface_), static_cast<size_t>(stride) * h},
            width(),
            h,
            stride};
}

}  // namespace kit
