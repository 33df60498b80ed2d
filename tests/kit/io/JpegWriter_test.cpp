#include "kit/io/JpegWriter.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <set>
#include <span>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "kit/display/PixelMath.h"
#include "kit/io/JpegBands.h"

namespace {

using kit::io::encodeJpeg;
using kit::io::encodeJpegPieces;
using kit::io::JpegFrame;
using kit::io::PixelLayout;

// A picture with edges, gradients and fine detail, sized so the last blocks are partial.
std::vector<std::uint8_t> busyPixels(int width, int height, std::uint8_t alpha = 0xFF) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = alpha;
            p[1] = static_cast<std::uint8_t>(x * 255 / width);
            p[2] = static_cast<std::uint8_t>(128 + 100 * std::sin(x * 0.3 + y * 0.2));
            p[3] = (x / 8 + y / 8) % 2 ? 220 : 30;
        }
    }
    return pixels;
}

std::vector<std::uint8_t> decodeRgb(const std::vector<std::uint8_t>& jpeg, int& width,
                                    int& height) {
    tjhandle d = tjInitDecompress();
    int subsampling = 0, colorspace = 0;
    EXPECT_EQ(tjDecompressHeader3(d, jpeg.data(), jpeg.size(), &width, &height, &subsampling,
                                  &colorspace),
              0);
    EXPECT_EQ(subsampling, TJSAMP_444);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    EXPECT_EQ(tjDecompress2(d, jpeg.data(), jpeg.size(), rgb.data(), width, 0, height, TJPF_RGB, 0),
              0);
    tjDestroy(d);
    return rgb;
}

struct Segment {
    std::uint8_t marker;
    std::vector<std::uint8_t> body;  // after the two length bytes
};

// The header segments up to the start of the scan.
std::vector<Segment> headerSegments(const std::vector<std::uint8_t>& jpeg) {
    std::vector<Segment> segments;
    std::size_t i = 2;
    while (i + 4 <= jpeg.size() && jpeg[i] == 0xFF) {
        const std::uint8_t marker = jpeg[i + 1];
        const std::size_t length = (jpeg[i + 2] << 8) | jpeg[i + 3];
        if (length < 2 || i + 2 + length > jpeg.size()) break;
        segments.push_back({marker, std::vector<std::uint8_t>(jpeg.begin() + i + 4,
                                                              jpeg.begin() + i + 2 + length)});
        if (marker == 0xDA) break;
        i += 2 + length;
    }
    return segments;
}

TEST(JpegWriter, QualityHundredDecodesBackCloseToTheInput) {
    const int width = 61, height = 37;
    const auto pixels = busyPixels(width, height);
    const auto jpeg = encodeJpeg({width, height, 100.0, pixels});
    ASSERT_TRUE(jpeg.ok()) << jpeg.error();

    int w = 0, h = 0;
    const auto rgb = decodeRgb(jpeg.value(), w, h);
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    int worst = 0;
    double total = 0;
    for (int i = 0; i < width * height; ++i) {
        for (int c = 0; c < 3; ++c) {
            const int error = std::abs(int(rgb[i * 3 + c]) - int(pixels[i * 4 + 1 + c]));
            worst = std::max(worst, error);
            total += error;
        }
    }
    EXPECT_LE(worst, 6);
    EXPECT_LT(total / (width * height * 3), 1.0);
}

TEST(JpegWriter, WritesBaselineJfifWithFullResolutionColour) {
    const auto pixels = busyPixels(40, 24);
    const auto jpeg = encodeJpeg({40, 24, 100.0, pixels});
    ASSERT_TRUE(jpeg.ok()) << jpeg.error();
    const auto& bytes = jpeg.value();
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
    EXPECT_EQ(bytes[bytes.size() - 1], 0xD9);

    const auto segments = headerSegments(bytes);
    ASSERT_FALSE(segments.empty());
    EXPECT_EQ(segments[0].marker, 0xE0) << "APP0 comes first";
    ASSERT_GE(segments[0].body.size(), 5u);
    EXPECT_EQ(std::string(segments[0].body.begin(), segments[0].body.begin() + 5),
              std::string("JFIF\0", 5));

    int frames = 0;
    for (const auto& s : segments) {
        // Every start-of-frame marker other than baseline (progressive, extended, lossless ...).
        const bool frameMarker = s.marker >= 0xC0 && s.marker <= 0xCF && s.marker != 0xC4 &&
                                 s.marker != 0xC8 && s.marker != 0xCC;
        if (!frameMarker) continue;
        ++frames;
        EXPECT_EQ(s.marker, 0xC0) << "baseline";
        ASSERT_EQ(s.body.size(), 6u + 3 * 3);
        EXPECT_EQ(s.body[0], 8) << "precision";
        EXPECT_EQ((s.body[1] << 8) | s.body[2], 24);
        EXPECT_EQ((s.body[3] << 8) | s.body[4], 40);
        ASSERT_EQ(s.body[5], 3);
        for (int component = 0; component < 3; ++component) {
            EXPECT_EQ(s.body[6 + component * 3 + 1], 0x11)
                << "component " << component << " sampling 1x1";
        }
    }
    EXPECT_EQ(frames, 1);
}

TEST(JpegWriter, AlphaIsIgnored) {
    const auto opaque = encodeJpeg({33, 17, 100.0, busyPixels(33, 17, 0xFF)});
    const auto clear = encodeJpeg({33, 17, 100.0, busyPixels(33, 17, 0x00)});
    ASSERT_TRUE(opaque.ok() && clear.ok());
    EXPECT_EQ(opaque.value(), clear.value());
}

TEST(JpegWriter, RefusesABufferThatIsNotExactlyWidthTimesHeightTimesFour) {
    // Stage-sized height over a fixed-size rectangle: the buffer is one row short.
    auto pixels = busyPixels(64, 47);
    const auto shortResult = encodeJpeg({64, 48, 100.0, pixels});
    ASSERT_FALSE(shortResult.ok());
    EXPECT_EQ(shortResult.error(), "JPEG not written: 64x48 needs 12288 pixel bytes, got 12032");

    pixels.resize(pixels.size() + 4 * 64 * 2);
    EXPECT_FALSE(encodeJpeg({64, 48, 100.0, pixels}).ok());
}

TEST(JpegWriter, RefusesSizesAndQualitiesItCannotUse) {
    const std::vector<std::uint8_t> none;
    EXPECT_FALSE(encodeJpeg({0, 10, 100.0, none}).ok());
    EXPECT_FALSE(encodeJpeg({-4, -4, 100.0, std::vector<std::uint8_t>(64)}).ok());
    EXPECT_FALSE(encodeJpeg({70000, 1, 100.0, std::vector<std::uint8_t>(280000)}).ok());
    const auto pixels = busyPixels(8, 8);
    EXPECT_FALSE(encodeJpeg({8, 8, std::numeric_limits<double>::quiet_NaN(), pixels}).ok());
    // Out-of-range qualities are brought into range rather than refused.
    EXPECT_EQ(encodeJpeg({8, 8, 250.0, pixels}).value(), encodeJpeg({8, 8, 100.0, pixels}).value());
    EXPECT_TRUE(encodeJpeg({8, 8, -3.0, pixels}).ok());
}

TEST(JpegWriter, BandsDecodeToTheSamePixelsAsOnePass) {
    // Heights that split evenly, leave a short last band, and end in a partial block row.
    for (const auto& [width, height] :
         {std::pair{1024, 768}, std::pair{333, 203}, std::pair{64, 130}}) {
        const auto pixels = busyPixels(width, height);
        const auto single = encodeJpeg({width, height, 100.0, pixels}, 1);
        ASSERT_TRUE(single.ok()) << single.error();
        for (int threads : {2, 3, 8}) {
            const auto banded = encodeJpeg({width, height, 100.0, pixels}, threads);
            ASSERT_TRUE(banded.ok()) << banded.error();
            int w = 0, h = 0, w1 = 0, h1 = 0;
            EXPECT_EQ(decodeRgb(banded.value(), w, h), decodeRgb(single.value(), w1, h1))
                << width << "x" << height << " on " << threads << " threads";
            EXPECT_EQ(w, width);
            EXPECT_EQ(h, height);
        }
    }
}

TEST(JpegWriter, BandsAreJoinedWithRestartMarkersInOneBaselineScan) {
    const auto pixels = busyPixels(256, 200);  // 25 block rows: bands of 9, 9 and 7
    const auto jpeg = encodeJpeg({256, 200, 100.0, pixels}, 3);
    ASSERT_TRUE(jpeg.ok());
    const auto& bytes = jpeg.value();
    const auto segments = headerSegments(bytes);
    int scans = 0, intervals = 0;
    for (const auto& s : segments) {
        if (s.marker == 0xDA) ++scans;
        if (s.marker == 0xDD) {
            ++intervals;
            ASSERT_EQ(s.body.size(), 2u);
            EXPECT_EQ((s.body[0] << 8) | s.body[1], 32 * 9);
        }
        if (s.marker == 0xC0) {
            EXPECT_EQ((s.body[1] << 8) | s.body[2], 200);
        }
    }
    EXPECT_EQ(scans, 1);
    EXPECT_EQ(intervals, 1);
    std::vector<int> restarts;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] >= 0xD0 && bytes[i + 1] <= 0xD7)
            restarts.push_back(bytes[i + 1] - 0xD0);
    }
    EXPECT_EQ(restarts, (std::vector<int>{0, 1}));
}

// A bitmap's storage of A,R,G,B bytes: premultiplied native-endian words, each row followed by
// `padding` bytes that must not be read as pixels.
std::vector<std::uint8_t> storedWords(const std::vector<std::uint8_t>& argb, int width, int height,
                                      int padding) {
    const int rowBytes = width * 4 + padding;
    std::vector<std::uint8_t> words(static_cast<std::size_t>(rowBytes) * height, 0x5A);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &argb[(static_cast<std::size_t>(y) * width + x) * 4];
            const std::uint32_t word =
                kit::pixel::premultiply(kit::pixel::pack(p[0], p[1], p[2], p[3]));
            std::memcpy(&words[static_cast<std::size_t>(y) * rowBytes + x * 4], &word, 4);
        }
    }
    return words;
}

// The same words read out as unmultiplied A,R,G,B bytes, as a bitmap gives them.
std::vector<std::uint8_t> readOut(const std::vector<std::uint8_t>& words, int width, int height,
                                  int rowBytes) {
    std::vector<std::uint8_t> argb;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t word;
            std::memcpy(&word, &words[static_cast<std::size_t>(y) * rowBytes + x * 4], 4);
            const std::uint32_t p = kit::pixel::unpremultiply(word);
            argb.insert(argb.end(), {static_cast<std::uint8_t>(kit::pixel::alphaOf(p)),
                                     static_cast<std::uint8_t>(kit::pixel::redOf(p)),
                                     static_cast<std::uint8_t>(kit::pixel::greenOf(p)),
                                     static_cast<std::uint8_t>(kit::pixel::blueOf(p))});
        }
    }
    return argb;
}

// Stored pixels are encoded in place as the bytes read out of them would be: the same file,
// whether the picture is opaque, has see-through parts in some bands (semi-transparent and
// fully transparent), or is see-through everywhere.
TEST(JpegWriter, StoredWordsEncodeAsTheirUnmultipliedBytes) {
    const int width = 75, height = 150, padding = 20;  // 19 block rows: bands of 7, 7 and 5
    struct Case {
        const char* name;
        int firstClearRow;  // rows from here on are see-through
        std::uint8_t alpha;
    };
    for (const Case c : {Case{"opaque", height, 0xFF}, Case{"lower rows half clear", 100, 0x80},
                         Case{"lower rows clear", 60, 0x00}, Case{"all faint", 0, 0x03}}) {
        auto argb = busyPixels(width, height);
        for (int y = c.firstClearRow; y < height; ++y) {
            for (int x = 0; x < width; x += 2)
                argb[(static_cast<std::size_t>(y) * width + x) * 4] = c.alpha;
        }
        const auto words = storedWords(argb, width, height, padding);
        const int rowBytes = width * 4 + padding;
        const auto bytes = readOut(words, width, height, rowBytes);
        for (int threads : {1, 3}) {
            const auto expected = encodeJpeg({width, height, 100.0, bytes}, threads);
            const auto inPlace = encodeJpeg(
                {width, height, 100.0, words, PixelLayout::PremultipliedWords, rowBytes}, threads);
            ASSERT_TRUE(expected.ok() && inPlace.ok()) << inPlace.error();
            int w = 0, h = 0, w1 = 0, h1 = 0;
            EXPECT_EQ(decodeRgb(inPlace.value(), w, h), decodeRgb(expected.value(), w1, h1))
                << c.name << " on " << threads << " threads";
            EXPECT_EQ(inPlace.value(), expected.value()) << c.name << " on " << threads;
        }
    }
}

TEST(JpegWriter, RefusesRowsThatDoNotHoldTheWidth) {
    const std::vector<std::uint8_t> pixels(16 * 8 * 4 + 8 * 8);
    struct Case {
        PixelLayout layout;
        int rowBytes;
        bool ok;
    };
    for (const Case c :
         {Case{PixelLayout::ArgbBytes, 72, true}, Case{PixelLayout::PremultipliedWords, 72, true},
          Case{PixelLayout::ArgbBytes, 60, false},
          Case{PixelLayout::PremultipliedWords, -72, false},
          Case{PixelLayout::PremultipliedWords, 70, false}}) {
        const std::vector<std::uint8_t> rows(static_cast<std::size_t>(std::abs(c.rowBytes)) * 8);
        EXPECT_EQ(encodeJpeg({16, 8, 100.0, rows, c.layout, c.rowBytes}).ok(), c.ok) << c.rowBytes;
    }
    // The buffer must hold exactly the rows.
    EXPECT_FALSE(encodeJpeg({16, 8, 100.0, pixels, PixelLayout::PremultipliedWords, 64}).ok());
}

// What a writer hears while a file is encoded.
struct RecordingSink : kit::io::JpegSink {
    void write(std::span<const std::uint8_t> bytes) override {
        if (finished) ++late;
        written.insert(written.end(), bytes.begin(), bytes.end());
    }
    void restart() override {
        ++restarts;
        written.clear();
    }
    void finish() override { ++finished; }
    std::vector<std::uint8_t> written;
    int restarts = 0, finished = 0, late = 0;
};

// A writer takes the file as it is encoded: the same bytes, then one word that it is complete.
TEST(JpegWriter, SinkTakesTheFileWhileItIsEncoded) {
    const auto pixels = busyPixels(200, 130);
    for (int threads : {1, 2, 8}) {
        RecordingSink sink;
        const auto pieces = encodeJpegPieces({200, 130, 100.0, pixels}, threads, &sink);
        ASSERT_TRUE(pieces.ok());
        const auto expected = encodeJpeg({200, 130, 100.0, pixels}, threads).value();
        EXPECT_EQ(sink.written, expected) << threads;
        EXPECT_EQ(pieces.value().joined(), expected) << threads;
        EXPECT_EQ(sink.finished, 1) << threads;
        EXPECT_EQ(sink.late, 0) << threads;
    }
    RecordingSink refused;
    const std::vector<std::uint8_t> tooFew(10);
    EXPECT_FALSE(encodeJpegPieces({200, 130, 100.0, tooFew}, 2, &refused).ok());
    EXPECT_TRUE(refused.written.empty());
    EXPECT_EQ(refused.finished, 0) << "a refused frame is not written";
}

// A writer that fails once, at one of its writes (as a full disk or no memory would).
struct FailingOnceSink : RecordingSink {
    explicit FailingOnceSink(int failAt) : failAt(failAt) {}
    void write(std::span<const std::uint8_t> bytes) override {
        if (++writes == failAt) throw std::bad_alloc();
        RecordingSink::write(bytes);
    }
    int failAt, writes = 0;
};

// A failure while the bands are joined, within the first band's pieces, a later band's or at
// the very end, neither takes the process down nor leaves a mixed file: the writer starts again
// and takes one whole file, the one returned.
TEST(JpegWriter, FailureWhileJoiningBandsStartsTheFileAgain) {
    constexpr int kWidth = 64, kHeight = 520;  // four bands on four threads: eleven writes
    const auto pixels = busyPixels(kWidth, kHeight);
    int w = 0, h = 0;
    const auto onePass = decodeRgb(encodeJpeg({kWidth, kHeight, 100.0, pixels}, 1).value(), w, h);
    for (int failAt : {2, 7, 11}) {
        FailingOnceSink sink(failAt);
        const auto pieces = encodeJpegPieces({kWidth, kHeight, 100.0, pixels}, 4, &sink);
        ASSERT_TRUE(pieces.ok()) << failAt;
        EXPECT_GE(sink.restarts, 1) << failAt;
        EXPECT_EQ(sink.finished, 1) << failAt;
        EXPECT_EQ(sink.written, pieces.value().joined()) << failAt;
        EXPECT_EQ(decodeRgb(sink.written, w, h), onePass) << failAt;
    }
}

// Copies rows of a finished picture into the frame when asked, as a picture composed while it
// is encoded would, and notes what it was asked for.
struct CopyingRows : kit::io::JpegRowSource {
    CopyingRows(const std::vector<std::uint8_t>& from, std::vector<std::uint8_t>& to, int width)
        : from(from), to(to), rowBytes(static_cast<std::size_t>(width) * 4) {}
    void makeRows(int top, int height) override {
        if (++calls == failAt) throw std::runtime_error("no memory for the picture");
        EXPECT_EQ(top, made) << "rows made top to bottom, each once";
        std::memcpy(to.data() + top * rowBytes, from.data() + top * rowBytes, height * rowBytes);
        made = top + height;
        heights.push_back(height);
    }
    int bandHeight() const override { return band; }
    const std::vector<std::uint8_t>& from;
    std::vector<std::uint8_t>& to;
    std::size_t rowBytes;
    int made = 0, calls = 0, failAt = 0;
    int band = 0;  // the band height asked for
    std::vector<int> heights;
};

// Rows made while earlier bands are encoded give the file of the finished picture: none is read
// before it is made (the frame starts as noise that would show).
TEST(JpegWriter, RowsMadeWhileEncodingGiveTheSameFile) {
    constexpr int kWidth = 64, kHeight = 520;
    const auto pixels = busyPixels(kWidth, kHeight);
    for (int threads : {1, 3, 8}) {
        std::vector<std::uint8_t> frame(pixels.size());
        for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i * 7);
        CopyingRows rows(pixels, frame, kWidth);
        RecordingSink sink;
        const auto pieces =
            encodeJpegPieces({kWidth, kHeight, 100.0, frame}, threads, &sink, &rows);
        ASSERT_TRUE(pieces.ok()) << pieces.error();
        EXPECT_EQ(rows.made, kHeight);
        EXPECT_EQ(rows.calls > 1, threads > 1) << "band by band on threads: " << threads;
        const auto expected = encodeJpeg({kWidth, kHeight, 100.0, pixels}, threads).value();
        EXPECT_EQ(pieces.value().joined(), expected) << threads;
        EXPECT_EQ(sink.written, expected) << threads;
    }
}

// A source that asks for bands of its own height has its rows made in bands of that height
// (whole blocks), when the encoder chooses the threads: the file holds one band per restart
// interval and decodes to the picture. With the threads given, the bands are the encoder's own.
TEST(JpegWriter, RowsAreMadeInTheBandsTheSourceAsksFor) {
    constexpr int kWidth = 64, kHeight = 520;  // 8 blocks a row, 65 block rows
    const auto pixels = busyPixels(kWidth, kHeight);
    int w = 0, h = 0;
    const auto onePass = decodeRgb(encodeJpeg({kWidth, kHeight, 100.0, pixels}, 1).value(), w, h);
    struct Case {
        int threads, band;
        int madeRows;  // rows per call but the last
        int interval;  // blocks per restart interval, 0 for none
    };
    for (const Case c : {Case{0, 48, 48, 8 * 6}, Case{0, 20, 24, 8 * 3}, Case{0, 600, 520, 0},
                         Case{3, 48, 176, 8 * 22}}) {
        std::vector<std::uint8_t> frame(pixels.size(), 0x5A);
        CopyingRows rows(pixels, frame, kWidth);
        rows.band = c.band;
        RecordingSink sink;
        const auto pieces =
            encodeJpegPieces({kWidth, kHeight, 100.0, frame}, c.threads, &sink, &rows);
        ASSERT_TRUE(pieces.ok()) << pieces.error();
        const auto jpeg = pieces.value().joined();
        EXPECT_EQ(sink.written, jpeg) << c.band;
        EXPECT_EQ(sink.finished, 1) << c.band;
        EXPECT_EQ(decodeRgb(jpeg, w, h), onePass) << c.band;
        ASSERT_FALSE(rows.heights.empty());
        EXPECT_EQ(rows.made, kHeight);
        for (std::size_t i = 0; i + 1 < rows.heights.size(); ++i) {
            EXPECT_EQ(rows.heights[i], c.madeRows) << c.band << " call " << i;
        }
        int interval = 0;
        for (const auto& segment : headerSegments(jpeg)) {
            if (segment.marker == 0xDD) interval = (segment.body[0] << 8) | segment.body[1];
        }
        EXPECT_EQ(interval, c.interval) << c.band;
        if (c.threads > 0) {
            EXPECT_EQ(jpeg, encodeJpeg({kWidth, kHeight, 100.0, pixels}, c.threads).value());
        }
    }
}

// Copies rows of a finished picture into the frame on whichever thread asks, as a picture
// composed by the encoder's threads would, and notes how often each row was made and on which
// threads. With cores for more than one thread, each band waits (a while at most) for a second
// thread to make rows, so that rows are seen made on several threads however they are scheduled.
struct RowsMadeAnywhere : kit::io::JpegRowSource {
    RowsMadeAnywhere(const std::vector<std::uint8_t>& from, std::vector<std::uint8_t>& to,
                     int width, int height)
        : from(from), to(to), rowBytes(static_cast<std::size_t>(width) * 4), timesMade(height) {}
    void makeRows(int top, int height) override {
        if (++calls == failAt) throw std::runtime_error("no memory for the picture");
        {
            std::unique_lock lock(mutex);
            threads.insert(std::this_thread::get_id());
            anotherThread.notify_all();
            if (kit::io::coreCount() > 1)
                anotherThread.wait_for(lock, std::chrono::seconds(10),
                                       [&] { return threads.size() > 1; });
        }
        std::memcpy(to.data() + top * rowBytes, from.data() + top * rowBytes, height * rowBytes);
        for (int y = top; y < top + height; ++y) ++timesMade[static_cast<std::size_t>(y)];
    }
    bool makesRowsOnAnyThread() const override { return true; }
    int bandHeight() const override { return 48; }
    const std::vector<std::uint8_t>& from;
    std::vector<std::uint8_t>& to;
    std::size_t rowBytes;
    std::vector<std::atomic<int>> timesMade;
    std::atomic<int> calls = 0;
    int failAt = 0;
    std::mutex mutex;
    std::condition_variable anotherThread;
    std::set<std::thread::id> threads;
};

// A source that makes rows on any thread has each band made by the thread that encodes it: every
// row made once, on several threads when there are cores for them, and the file is the finished
// picture's. When a band cannot be made, nothing is complete and no row is made again.
TEST(JpegWriter, RowsMadeOnTheEncodingThreads) {
    constexpr int kWidth = 64, kHeight = 520;  // 11 bands of 48 rows
    const auto pixels = busyPixels(kWidth, kHeight);
    int w = 0, h = 0;
    const auto onePass = decodeRgb(encodeJpeg({kWidth, kHeight, 100.0, pixels}, 1).value(), w, h);
    for (int failAt : {0, 1, 6, 11}) {
        std::vector<std::uint8_t> frame(pixels.size(), 0x5A);
        RowsMadeAnywhere rows(pixels, frame, kWidth, kHeight);
        rows.failAt = failAt;
        RecordingSink sink;
        const auto pieces = encodeJpegPieces({kWidth, kHeight, 100.0, frame}, 0, &sink, &rows);
        for (int y = 0; y < kHeight; ++y)
            ASSERT_LE(rows.timesMade[static_cast<std::size_t>(y)], 1) << y;
        if (failAt) {
            EXPECT_FALSE(pieces.ok()) << failAt;
            EXPECT_EQ(sink.finished, 0) << failAt;
            continue;
        }
        ASSERT_TRUE(pieces.ok()) << pieces.error();
        for (int y = 0; y < kHeight; ++y) ASSERT_EQ(rows.timesMade[static_cast<std::size_t>(y)], 1);
        EXPECT_EQ(rows.calls, 11);
        if (kit::io::coreCount() > 1) {
            EXPECT_GT(rows.threads.size(), 1u);
        }
        EXPECT_EQ(sink.written, pieces.value().joined());
        EXPECT_EQ(decodeRgb(sink.written, w, h), onePass);
    }
}

// Rows that cannot be made fail the encoding, whichever band they are in: nothing is complete.
TEST(JpegWriter, RowsThatCannotBeMadeFailTheEncoding) {
    constexpr int kWidth = 64, kHeight = 520;
    const auto pixels = busyPixels(kWidth, kHeight);
    // One pass makes all rows at once; eight bands make them in eight calls, bands of 48 rows in
    // eleven.
    struct Case {
        int threads, band, failAt;
    };
    for (const Case c : {Case{1, 0, 1}, Case{8, 0, 1}, Case{8, 0, 2}, Case{8, 0, 8}, Case{0, 48, 1},
                         Case{0, 48, 6}, Case{0, 48, 11}}) {
        std::vector<std::uint8_t> frame(pixels.size());
        CopyingRows rows(pixels, frame, kWidth);
        rows.failAt = c.failAt;
        rows.band = c.band;
        RecordingSink sink;
        const auto encoded =
            encodeJpegPieces({kWidth, kHeight, 100.0, frame}, c.threads, &sink, &rows);
        EXPECT_FALSE(encoded.ok()) << c.threads << " " << c.band << " " << c.failAt;
        EXPECT_EQ(rows.calls, c.failAt) << "no row made again after a failure";
        EXPECT_EQ(sink.finished, 0) << c.threads << " " << c.band << " " << c.failAt;
    }
    // A refused frame makes no rows.
    std::vector<std::uint8_t> tooFew(10);
    CopyingRows rows(pixels, tooFew, kWidth);
    EXPECT_FALSE(encodeJpegPieces({kWidth, kHeight, 100.0, tooFew}, 8, nullptr, &rows).ok());
    EXPECT_EQ(rows.calls, 0);
}

}  // namespace
