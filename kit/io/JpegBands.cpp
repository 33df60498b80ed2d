#include "kit/io/JpegBands.h"

#include <sched.h>
#include <turbojpeg.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "kit/display/PixelMath.h"
#include "kit/io/TaskThreads.h"

namespace kit::io {
namespace {

constexpr std::uint8_t kStartOfFrame = 0xC0;  // baseline
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kRestartInterval = 0xDD;
constexpr std::uint8_t kRestartMarkers[8][2] = {{0xFF, 0xD0}, {0xFF, 0xD1}, {0xFF, 0xD2},
                                                {0xFF, 0xD3}, {0xFF, 0xD4}, {0xFF, 0xD5},
                                                {0xFF, 0xD6}, {0xFF, 0xD7}};
constexpr std::uint8_t kEndOfImage[2] = {0xFF, 0xD9};
constexpr int kBlock = 8;  // 4:4:4 blocks are 8x8 pixels
constexpr int kMaxRestartInterval = 65535;
// How long a band thread looks for the next band's rows to be made before it sleeps.
constexpr auto kReadySpin = std::chrono::microseconds(100);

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

// The rows of one encoder run as the encoder reads them.
struct EncoderInput {
    const std::uint8_t* data = nullptr;
    int pitch = 0;
    int format = TJPF_ARGB;
};

// A bitmap's 0xAARRGGBB words lie in memory as B, G, R, A bytes on a little-endian machine.
constexpr int kWordFormat = std::endian::native == std::endian::little ? TJPF_BGRX : TJPF_XRGB;

std::uint32_t wordAt(const std::uint8_t* at) {
    std::uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

bool allOpaque(const std::uint8_t* row, int width) {
    std::uint32_t all = 0xFFFFFFFFu;
    for (int x = 0; x < width; ++x) all &= wordAt(row + static_cast<std::size_t>(x) * 4);
    return (all >> 24) == 0xFF;
}

// `height` rows from `top`. Premultiplied words of opaque pixels are their own colour, so such
// rows are read in place; rows with any other pixel are unmultiplied into `converted` first.
EncoderInput encoderInput(const PixelRows& pixels, int top, int height,
                          std::vector<std::uint32_t>& converted) {
    const std::uint8_t* first = pixels.data + static_cast<std::size_t>(top) * pixels.rowBytes;
    if (pixels.layout == PixelLayout::ArgbBytes) return {first, pixels.rowBytes, TJPF_ARGB};
    bool opaque = true;
    for (int y = 0; y < height && opaque; ++y)
        opaque = allOpaque(first + static_cast<std::size_t>(y) * pixels.rowBytes, pixels.width);
    if (opaque) return {first, pixels.rowBytes, kWordFormat};
    converted.resize(static_cast<std::size_t>(pixels.width) * height);
    std::uint32_t* out = converted.data();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = first + static_cast<std::size_t>(y) * pixels.rowBytes;
        for (int x = 0; x < pixels.width; ++x)
            *out++ = pixel::unpremultiply(wordAt(row + static_cast<std::size_t>(x) * 4));
    }
    return {reinterpret_cast<const std::uint8_t*>(converted.data()), pixels.width * 4, kWordFormat};
}

// One encoder run into a buffer of the largest size the picture can need, so the encoder never
// grows its output by copying (each copy of a large buffer touches fresh pages).
struct Encoded {
    std::unique_ptr<std::uint8_t[]> buffer;
    std::size_t size = 0;
    std::span<const std::uint8_t> bytes() const { return {buffer.get(), size}; }
};

std::optional<Encoded> encodeRows(const PixelRows& pixels, int top, int height, int quality,
                                  std::string& error) {
    std::unique_ptr<void, CompressorCloser> compressor(tjInitCompress());
    if (!compressor) {
        error = std::string("encoder unavailable: ") + tjGetErrorStr2(nullptr);
        return std::nullopt;
    }
    const unsigned long capacity = tjBufSize(pixels.width, height, TJSAMP_444);
    if (capacity == static_cast<unsigned long>(-1)) {
        error = tjGetErrorStr2(nullptr);
        return std::nullopt;
    }
    std::vector<std::uint32_t> converted;
    const EncoderInput input = encoderInput(pixels, top, height, converted);
    Encoded encoded{std::unique_ptr<std::uint8_t[]>(new std::uint8_t[capacity]), 0};
    unsigned char* out = encoded.buffer.get();
    unsigned long outSize = capacity;
    // Baseline (not progressive) with the standard Huffman tables, which every band shares, so
    // bands can be joined.
    if (tjCompress2(compressor.get(), input.data, pixels.width, input.pitch, height, input.format,
                    &out, &outSize, TJSAMP_444, quality, TJFLAG_NOREALLOC) != 0) {
        error = tjGetErrorStr2(compressor.get());
        return std::nullopt;
    }
    encoded.size = outSize;
    return encoded;
}

// The bands' encodings joined into one file in order, top to bottom: the first band's headers,
// stating the whole picture's height, then the restart interval, the scan header and the bands'
// data with a restart marker between each two. A band is joined by the thread that finished it
// once every band above it is joined (else by the thread that joins the one above), so no
// thread sleeps waiting for another's band and the last band's thread goes on at once to write
// the end of the file. Every piece goes to the sink as soon as it is added, and the sink is told
// when the file is complete. Nothing (and the sink told to start again) when a band failed or
// the headers disagree.
class BandJoiner {
  public:
    BandJoiner(int bands, int height, int interval, JpegSink* sink)
        : encoded_(static_cast<std::size_t>(bands)),
          done_(static_cast<std::size_t>(bands), false),
          height_(height),
          interval_(interval),
          sink_(sink) {}

    std::optional<Encoded>& band(int band) { return encoded_[static_cast<std::size_t>(band)]; }

    // The band's encoding is set (or failed): joins it and the done bands below it, unless a
    // band above is not joined yet or another thread is joining.
    void markDone(int band) {
        std::unique_lock lock(mutex_);
        done_[static_cast<std::size_t>(band)] = true;
        if (joining_) return;  // the joining thread looks again before it stops
        joining_ = true;
        while (!failed_ && next_ < done_.size() && done_[next_]) {
            const std::size_t joined = next_++;
            lock.unlock();
            bool added = false;
            try {
                added = add(joined);
                if (added && next_ == done_.size()) finish();
            } catch (...) {
                // No memory for the file's pieces, or the sink failed: the bands cannot be
                // joined, and this runs on a band thread, where nothing may escape.
                added = false;
            }
            if (!added && sink_ && sent_) sink_->restart();
            lock.lock();
            failed_ = !added;
        }
        joining_ = false;
    }

    // Once every band is marked done.
    std::optional<JpegPieces> take() {
        if (failed_ || next_ != done_.size()) return std::nullopt;
        return std::move(jpeg_);
    }

  private:
    void append(std::span<const std::uint8_t> piece) {
        jpeg_.append(piece);
        if (!sink_) return;
        sent_ = true;
        sink_->write(piece);
    }

    void finish() {
        append(kEndOfImage);
        for (auto& band : encoded_) jpeg_.own(std::move(band->buffer));
        if (sink_) sink_->finish();
    }

    bool add(std::size_t band) {
        if (!encoded_[band]) return false;
        const auto bytes = encoded_[band]->bytes();
        const auto layout = layoutOf(bytes);
        if (!layout) return false;
        if (band == 0) {
            first_ = *layout;
            std::uint8_t* head = encoded_[0]->buffer.get();
            head[first_.frameHeader + 5] = static_cast<std::uint8_t>(height_ >> 8);
            head[first_.frameHeader + 6] = static_cast<std::uint8_t>(height_ & 0xFF);
            auto restartInterval = std::unique_ptr<std::uint8_t[]>(new std::uint8_t[6]{
                0xFF, kRestartInterval, 0x00, 0x04, static_cast<std::uint8_t>(interval_ >> 8),
                static_cast<std::uint8_t>(interval_ & 0xFF)});
            append(bytes.first(first_.scanHeader));
            append({restartInterval.get(), 6});
            append(bytes.subspan(first_.scanHeader, first_.scanData - first_.scanHeader));
            jpeg_.own(std::move(restartInterval));
        } else {
            // Bands are joined under the first band's tables, so all headers must agree (but
            // for the frame height, which the first band's now states for the whole picture).
            if (!sameHeader(encoded_[0]->bytes(), first_, bytes, *layout)) return false;
            append(kRestartMarkers[(band - 1) % 8]);
        }
        append(bytes.subspan(layout->scanData, layout->end - layout->scanData));
        return true;
    }

    std::vector<std::optional<Encoded>> encoded_;
    // Under the mutex: which bands are done, the first not joined, and whether a thread is
    // joining. Only the joining thread touches what follows them.
    std::mutex mutex_;
    std::vector<bool> done_;
    std::size_t next_ = 0;
    bool joining_ = false;
    bool failed_ = false;
    int height_;
    int interval_;
    JpegSink* sink_;
    bool sent_ = false;  // whether the sink took (or was offered) any piece
    Layout first_;
    JpegPieces jpeg_;
};

}  // namespace

std::optional<JpegPieces> encodeWhole(const PixelRows& pixels, int quality, std::string& error) {
    auto encoded = encodeRows(pixels, 0, pixels.height, quality, error);
    if (!encoded) return std::nullopt;
    JpegPieces jpeg;
    jpeg.append(encoded->bytes());
    jpeg.own(std::move(encoded->buffer));
    return jpeg;
}

std::optional<JpegPieces> encodeInBands(const PixelRows& pixels, int quality, int bands,
                                        JpegSink* sink, RowMaker* rows) {
    const int width = pixels.width, height = pixels.height;
    const int blocksPerRow = (width + kBlock - 1) / kBlock;
    const int blockRows = (height + kBlock - 1) / kBlock;
    int blockRowsPerBand = (blockRows + bands - 1) / bands;
    blockRowsPerBand = std::min(blockRowsPerBand, kMaxRestartInterval / blocksPerRow);
    if (blockRowsPerBand < 1) return std::nullopt;
    const int bandCount = (blockRows + blockRowsPerBand - 1) / blockRowsPerBand;
    const int bandHeight = blockRowsPerBand * kBlock;

    BandJoiner joiner(bandCount, height, blocksPerRow * blockRowsPerBand, sink);
    // A band whose rows could not be made, or that could not be encoded (no memory for its
    // output, say), fails the join.
    const bool makeWhereEncoded = rows && rows->makesBandsAnywhere();
    auto encodeBand = [&](int band, bool made) noexcept {
        const int top = band * bandHeight;
        std::string ignored;
        if (makeWhereEncoded) made = rows->makeBand(top, std::min(bandHeight, height - top));
        if (made) {
            try {
                joiner.band(band) =
                    encodeRows(pixels, top, std::min(bandHeight, height - top), quality, ignored);
            } catch (...) {
                joiner.band(band).reset();
            }
        }
        joiner.markDone(band);
    };
    // The bands' rows are made on this thread, top to bottom, and each band, once its rows are
    // made, is encoded by the first thread free to take it: a helper that has finished a band
    // takes the next made one at once, or waits a little for it, and this thread takes whatever
    // is left once every row is made. A band is only taken when it can be encoded at once, so
    // none waits for a thread that sleeps. Bands are taken from the top, so they tend to be done
    // in order and the file is written as they come. A source that makes bands on any thread has
    // every band ready at once, each made by the thread that takes it.
    std::atomic<int> nextBand{0};   // the next band to take
    std::atomic<int> madeBands{0};  // bands whose rows are made (or failed), from the top
    std::vector<char> made(static_cast<std::size_t>(bandCount), 0);  // set before madeBands
    auto takeBands = [&]() noexcept {
        int band = nextBand.load();
        while (band < bandCount) {
            int ready = madeBands.load();
            if (band < ready) {
                if (nextBand.compare_exchange_weak(band, band + 1)) {
                    encodeBand(band, made[static_cast<std::size_t>(band)] != 0);
                    band = nextBand.load();
                }
                continue;
            }
            // Making a band takes a fraction of encoding one: the next is soon made, and a
            // thread that slept for it could be slow to wake.
            const auto until = std::chrono::steady_clock::now() + kReadySpin;
            while (madeBands.load() == ready && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            madeBands.wait(ready);
            band = nextBand.load();
        }
    };
    const int helpers = std::min(bandCount - 1, coreCount() - 1);
    TaskThreads threads;
    int started = 0;
    for (int band = 0; band < bandCount; ++band) {
        made[static_cast<std::size_t>(band)] =
            makeWhereEncoded || !rows || rows->makeUpTo(std::min(height, (band + 1) * bandHeight));
        madeBands.store(band + 1);
        madeBands.notify_all();
        // A helper is started as each band is ready for it, so this thread starts composing
        // the next band at once.
        if (started < helpers) {
            try {
                threads.run(takeBands);
                ++started;
            } catch (const std::exception&) {
                started = helpers;  // no more threads to be had: this thread takes the rest
            }
        }
    }
    takeBands();
    threads.wait();
    return joiner.take();
}

int coreCount() {
    // Read once: the count comes from the system. The cores this process may run on, which a
    // container or a task set may hold to fewer than the machine has: more threads than those
    // would only take turns.
    static const int cores = [] {
        int count = 0;
        cpu_set_t allowed;
        if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) count = CPU_COUNT(&allowed);
        if (count <= 0) count = static_cast<int>(std::thread::hardware_concurrency());
        return std::clamp(count, 1, 8);
    }();
    return cores;
}

}  // namespace kit::io
