#include "kit/io/JpegBands.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>
#include <span>
#include <thread>

namespace kit::io {
namespace {

constexpr std::uint8_t kStartOfFrame = 0xC0;  // baseline
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kRestartInterval = 0xDD;
constexpr std::uint8_t kFirstRestart = 0xD0;
constexpr int kBlock = 8;  // 4:4:4 blocks are 8x8 pixels
constexpr int kMaxRestartInterval = 65535;

struct CompressorCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};

// Where the parts of one encoder output lie.
struct Layout {
    std::size_t frameHeader = 0;  // offset of the FF C0 marker
    std::size_t scanHeader = 0;   // offset of the FF DA marker
    std::size_t scanData = 0;     // first byte of entropy-coded data
    std::size_t end = 0;          // offset of the closing FF D9
};

std::optional<Layout> layoutOf(std::span<const std::uint8_t> jpeg) {
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return std::nullopt;
    if (jpeg[jpeg.size() - 2] != 0xFF || jpeg[jpeg.size() - 1] != 0xD9) return std::nullopt;
    Layout layout;
    bool sawFrame = false;
    std::size_t i = 2;
    while (i + 4 <= jpeg.size()) {
        if (jpeg[i] != 0xFF) return std::nullopt;
        const std::uint8_t marker = jpeg[i + 1];
        const std::size_t length = (std::size_t{jpeg[i + 2]} << 8) | jpeg[i + 3];
        if (length < 2 || i + 2 + length > jpeg.size()) return std::nullopt;
        if (marker == kRestartInterval) return std::nullopt;  // bands must not restart inside
        if (marker == kStartOfFrame) {
            layout.frameHeader = i;
            sawFrame = true;
        }
        if (marker == kStartOfScan) {
            if (!sawFrame) return std::nullopt;
            layout.scanHeader = i;
            layout.scanData = i + 2 + length;
            layout.end = jpeg.size() - 2;
            return layout.scanData <= layout.end ? std::optional(layout) : std::nullopt;
        }
        i += 2 + length;
    }
    return std::nullopt;
}

bool sameHeader(std::span<const std::uint8_t> a, const Layout& la, std::span<const std::uint8_t> b,
                const Layout& lb) {
    if (la.scanData != lb.scanData || la.frameHeader != lb.frameHeader) return false;
    for (std::size_t i = 0; i < la.scanData; ++i) {
        const bool height = i == la.frameHeader + 5 || i == la.frameHeader + 6;
        if (!height && a[i] != b[i]) return false;
    }
    return true;
}

// One encoder run into a buffer of the largest size the picture can need, so the encoder never
// grows its output by copying (each copy of a large buffer touches fresh pages).
struct Encoded {
    std::unique_ptr<std::uint8_t[]> buffer;
    std::size_t size = 0;
    std::span<const std::uint8_t> bytes() const { return {buffer.get(), size}; }
};

std::optional<Encoded> encodeOnce(const std::uint8_t* pixels, int width, int height, int quality,
                                  std::string& error) {
    std::unique_ptr<void, CompressorCloser> compressor(tjInitCompress());
    if (!compressor) {
        error = std::string("encoder unavailable: ") + tjGetErrorStr2(nullptr);
        return std::nullopt;
    }
    const unsigned long capacity = tjBufSize(width, height, TJSAMP_444);
    if (capacity == static_cast<unsigned long>(-1)) {
        error = tjGetErrorStr2(nullptr);
        return std::nullopt;
    }
    Encoded encoded{std::unique_ptr<std::uint8_t[]>(new std::uint8_t[capacity]), 0};
    unsigned char* out = encoded.buffer.get();
    unsigned long outSize = capacity;
    // Baseline (not progressive) with the standard Huffman tables, which every band shares, so
    // bands can be joined.
    if (tjCompress2(compressor.get(), pixels, width, width * 4, height, TJPF_ARGB, &out, &outSize,
                    TJSAMP_444, quality, TJFLAG_NOREALLOC) != 0) {
        error = tjGetErrorStr2(compressor.get());
        return std::nullopt;
    }
    encoded.size = outSize;
    return encoded;
}

}  // namespace

std::optional<JpegBytes> encodeWhole(const std::uint8_t* pixels, int width, int height, int quality,
                                     std::string& error) {
    const auto encoded = encodeOnce(pixels, width, height, quality, error);
    if (!encoded) return std::nullopt;
    return JpegBytes(encoded->buffer.get(), encoded->buffer.get() + encoded->size);
}

std::optional<JpegBytes> encodeInBands(const std::uint8_t* pixels, int width, int height,
                                       int quality, int bands) {
    const int blocksPerRow = (width + kBlock - 1) / kBlock;
    const int blockRows = (height + kBlock - 1) / kBlock;
    int blockRowsPerBand = (blockRows + bands - 1) / bands;
    blockRowsPerBand = std::min(blockRowsPerBand, kMaxRestartInterval / blocksPerRow);
    if (blockRowsPerBand < 1) return std::nullopt;
    const int bandCount = (blockRows + blockRowsPerBand - 1) / blockRowsPerBand;
    const int bandHeight = blockRowsPerBand * kBlock;

    std::vector<std::optional<Encoded>> encoded(static_cast<std::size_t>(bandCount));
    auto encodeBand = [&](int band) {
        const int top = band * bandHeight;
        std::string ignored;
        encoded[static_cast<std::size_t>(band)] =
            encodeOnce(pixels + static_cast<std::size_t>(top) * width * 4, width,
                       std::min(bandHeight, height - top), quality, ignored);
    };
    {
        std::vector<std::jthread> workers;
        try {
            for (int band = 1; band < bandCount; ++band) workers.emplace_back(encodeBand, band);
        } catch (const std::system_error&) {
            // No more threads to be had: the bands without one are encoded on this thread.
            for (int band = static_cast<int>(workers.size()) + 1; band < bandCount; ++band)
                encodeBand(band);
        }
        encodeBand(0);
    }

    std::vector<Layout> layouts;
    std::size_t total = 0;
    for (const auto& band : encoded) {
        if (!band) return std::nullopt;
        const auto layout = layoutOf(band->bytes());
        if (!layout) return std::nullopt;
        // Bands are joined under the first band's tables, so all headers must agree (but for
        // the frame height).
        if (!layouts.empty() &&
            !sameHeader(encoded[0]->bytes(), layouts[0], band->bytes(), *layout))
            return std::nullopt;
        layouts.push_back(*layout);
        total += layout->end - layout->scanData + 2;
    }

    const auto first = encoded[0]->bytes();
    const Layout& head = layouts[0];
    JpegBytes joined;
    joined.reserve(head.scanData + 6 + total + 2);
    joined.insert(joined.end(), first.begin(),
                  first.begin() + static_cast<std::ptrdiff_t>(head.scanHeader));
    // The frame states the whole picture's height, not the first band's.
    joined[head.frameHeader + 5] = static_cast<std::uint8_t>(height >> 8);
    joined[head.frameHeader + 6] = static_cast<std::uint8_t>(height & 0xFF);
    const int interval = blocksPerRow * blockRowsPerBand;
    joined.insert(joined.end(),
                  {0xFF, kRestartInterval, 0x00, 0x04, static_cast<std::uint8_t>(interval >> 8),
                   static_cast<std::uint8_t>(interval & 0xFF)});
    joined.insert(joined.end(), first.begin() + static_cast<std::ptrdiff_t>(head.scanHeader),
                  first.begin() + static_cast<std::ptrdiff_t>(head.scanData));
    for (std::size_t band = 0; band < encoded.size(); ++band) {
        const auto bytes = encoded[band]->bytes();
        joined.insert(joined.end(),
                      bytes.begin() + static_cast<std::ptrdiff_t>(layouts[band].scanData),
                      bytes.begin() + static_cast<std::ptrdiff_t>(layouts[band].end));
        if (band + 1 < encoded.size()) {
            joined.insert(joined.end(),
                          {0xFF, static_cast<std::uint8_t>(kFirstRestart + band % 8)});
        }
    }
    joined.insert(joined.end(), {0xFF, 0xD9});
    return joined;
}

}  // namespace kit::io
