/*
 * Tests kit::BitmapData, a pixel buffer that takes and returns unmultiplied ARGB values while
 * storing premultiplied words in rows that may be padded. It covers the buffer's copy, channel,
 * cut, dispose and version operations, and the loading and decoding of PNG and JPEG data under
 * ImageLimits. pngOf and jpegOf encode test pixels in memory with libpng and TurboJPEG. pngCrc
 * recomputes a chunk checksum so an edited header still passes. BitmapDataFiles writes bytes into
 * a fresh temporary folder and collects trace lines, since each refused load is expected to write
 * exactly one.
 */
#include "kit/display/BitmapData.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "kit/base/Trace.h"
#include "kit/display/Bitmap.h"
#include "kit/display/PixelMath.h"
#include "support/BitmapPixels.h"
#include "support/HostileImages.h"

using namespace kit;

namespace {

// Encodes unmultiplied ARGB pixels as a PNG with alpha.
std::vector<uint8_t> pngOf(int width, int height, const std::vector<uint32_t>& argb) {
    // Each ARGB word is reordered to R, G, B, A bytes as PNG_FORMAT_RGBA expects. For example,
    // 0x8000FF00 becomes 00 FF 00 80.
    std::vector<uint8_t> rgba;
    for (uint32_t p : argb) {
        rgba.push_back(uint8_t(p >> 16));
        rgba.push_back(uint8_t(p >> 8));
        rgba.push_back(uint8_t(p));
        rgba.push_back(uint8_t(p >> 24));
    }
    png_image img;
    // The simplified libpng API needs the struct zeroed, apart from the fields set below, before
    // it is used.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = width;
    img.height = height;
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The call with a null buffer only reports the size needed. The second call writes into a
    // buffer of that size, and the resize trims it to the bytes actually written.
    EXPECT_TRUE(png_image_write_to_memory(&img, nullptr, &size, 0, rgba.data(), 0, nullptr));
    std::vector<uint8_t> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&img, out.data(), &size, 0, rgba.data(), 0, nullptr));
    out.resize(size);
    return out;
}

// A JPEG of one colour (0xRRGGBB).
std::vector<uint8_t> jpegOf(int width, int height, uint32_t rgb) {
    std::vector<uint8_t> pixels;
    // Three bytes per pixel, packed, matching TJPF_RGB.
    for (int i = 0; i < width * height; ++i) {
        pixels.push_back(uint8_t(rgb >> 16));
        pixels.push_back(uint8_t(rgb >> 8));
        pixels.push_back(uint8_t(rgb));
    }
    tjhandle tj = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // A pitch of 0 means rows are packed at width * 3 bytes. 4:4:4 sampling and quality 95 keep a
    // single colour close to its value after decoding.
    EXPECT_EQ(
        tjCompress2(tj, pixels.data(), width, 0, height, TJPF_RGB, &jpeg, &size, TJSAMP_444, 95, 0),
        0);
    std::vector<uint8_t> out(jpeg, jpeg + size);
    // The buffer was allocated by TurboJPEG, so it is freed with tjFree after the copy.
    tjFree(jpeg);
    tjDestroy(tj);
    return out;
}

// The CRC that closes a PNG chunk.
uint32_t pngCrc(const uint8_t* data, size_t size) {
    // Bitwise CRC-32 as PNG uses it. 0u - (crc & 1) is all ones when the low bit is set and zero
    // otherwise, so the polynomial is XORed in only for set bits.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

class BitmapDataFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp creates the folder and writes its name over the X characters in pattern.
        char pattern[] = "/tmp/bitmapdata-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        setTraceSink([this](const std::string& line) { traces_.push_back(line); });
    }
    void TearDown() override {
        setTraceSink(nullptr);
        std::filesystem::remove_all(folder_);
    }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string path = folder_ + "/" + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    std::string folder_;
    std::vector<std::string> traces_;
};

}  // namespace

TEST(BitmapData, DefaultFillIsOpaqueWhiteEvenWhenTransparent) {
    BitmapData data(3, 2);
    EXPECT_TRUE(data.transparent());
    EXPECT_EQ(data.width(), 3);
    EXPECT_EQ(data.height(), 2);
    // The default fill is opaque white even though the bitmap is transparent.
    EXPECT_EQ(data.getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(data.getPixel32(2, 1), 0xFFFFFFFFu);
}

TEST(BitmapData, FillColourKeepsItsAlphaOnlyWhenTransparent) {
    struct Case {
        bool transparent;
        uint32_t fill;
        uint32_t read;
    } cases[] = {
        {true, 0x80FF0000, 0x80FF0000},
        {true, 0x00123456, 0x00000000},  // fully transparent reads as 0
        {false, 0x00123456, 0xFF123456},
        {false, 0x80FF0000, 0xFFFF0000},
    };
    // A fully transparent fill reads back as 0, because premultiplying by alpha 0 clears the
    // colour. An opaque bitmap forces alpha to FF instead. The tolerance of 1 allows for rounding
    // through premultiplication.
    for (const Case& c : cases) {
        BitmapData data(1, 1, c.transparent, c.fill);
        EXPECT_TRUE(pixels::near(data.getPixel32(0, 0), c.read, 1)) << pixels::hex(c.fill);
    }
}

// A large bitmap's memory is not cleared before its fill: memory given back by an earlier
// picture must not show through anywhere, the padding at the ends of rows aside.
TEST(BitmapData, LargeBitmapsAreTheirFillColourEverywhere) {
    const int width = 1023, height = 769;  // over a megabyte, rows not a whole number of blocks
    for (const uint32_t fill : {0xFF2060A0u, 0x00000000u, 0x80FF8040u}) {
        { BitmapData earlier(width, height, true, 0xFF123456); }
        BitmapData data(width, height, true, fill);
        const auto stored = data.storedPixels();
        // Stored words are premultiplied, so the expected word is the premultiplied fill; a fill
        // of 0 stays 0.
        const uint32_t expected = kit::pixel::premultiply(fill);
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint32_t word;
                // Each row starts at y * rowBytes, because rows may be padded. Only the first
                // width * 4 bytes of each row are checked.
                std::memcpy(&word, stored.bytes.data() + y * stored.rowBytes + x * 4, 4);
                wrong += word != expected;
            }
        }
        EXPECT_EQ(wrong, 0) << pixels::hex(fill);
    }
}

TEST(BitmapData, SizeBelowOneGivesNoPixels) {
    // Any side below one, whether zero or negative, gives a bitmap with no pixels.
    const int sizes[][2] = {{0, 5}, {5, 0}, {-1, 3}, {0, 0}};
    for (const auto& size : sizes) {
        BitmapData data(size[0], size[1]);
        EXPECT_FALSE(data.hasPixels());
        EXPECT_EQ(data.width(), 0);
        EXPECT_EQ(data.height(), 0);
        EXPECT_EQ(data.getPixel32(0, 0), 0u);
        // Reads outside a bitmap with no pixels give 0 and an empty byte list.
        EXPECT_TRUE(data.getPixels({0, 0, 4, 4}).empty());
        // Operations on nothing do nothing.
        BitmapData other(2, 2);
        // Copying in either direction with an empty bitmap leaves the other one white.
        data.copyPixels(other, {0, 0, 2, 2}, {0, 0});
        other.copyPixels(data, {0, 0, 2, 2}, {0, 0});
        EXPECT_EQ(other.getPixel32(0, 0), 0xFFFFFFFFu);
        data.dispose();
    }
}

TEST(BitmapData, GetPixel32ReadsZeroOutsideAndWithoutPixels) {
    BitmapData data(4, 3, true, 0xFF102030);
    // Points just past each edge and far outside, including negative ones, all read 0.
    const int outside[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {1000000, 5}, {-1000000, -1}};
    for (const auto& p : outside) EXPECT_EQ(data.getPixel32(p[0], p[1]), 0u);
    EXPECT_EQ(data.getPixel32(3, 2), 0xFF102030u);
    data.dispose();
    // After dispose, every read gives 0.
    EXPECT_EQ(data.getPixel32(0, 0), 0u);
}

TEST(BitmapData, GetPixel32Unmultiplies) {
    auto data = pixels::bitmap(3, 1, {0x80FF8040, 0x01FFFFFF, 0x00FFFFFF});
    EXPECT_TRUE(pixels::near(data->getPixel32(0, 0), 0x80FF8040, 1));
    // Nearly transparent stays neither 0 nor full colour; fully transparent is exactly 0.
    EXPECT_EQ(data->getPixel32(1, 0) >> 24, 1u);
    EXPECT_EQ(data->getPixel32(2, 0), 0u);
}

TEST(BitmapData, GetPixelsGivesArgbBytesRowByRowForThePartInside) {
    auto data = pixels::bitmap(2, 2, {0xFF102030, 0x80402010, 0xFF000000, 0xFFFFFFFF});
    std::vector<uint8_t> all = data->getPixels({0, 0, 2, 2});
    // Four bytes per pixel in A, R, G, B order, rows top to bottom. The half-alpha pixel comes
    // back exactly.
    std::vector<uint8_t> expected = {0xFF, 0x10, 0x20, 0x30, 0x80, 0x40, 0x20, 0x10,
                                     0xFF, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(all, expected);
    // A rectangle reaching past the bitmap yields only the covered part.
    std::vector<uint8_t> corner = data->getPixels({1, 1, 10, 10});
    EXPECT_EQ(corner, std::vector<uint8_t>({0xFF, 0xFF, 0xFF, 0xFF}));
    // A rectangle wholly outside gives nothing. One starting at x = -1 with width 2 covers only
    // pixel (0, 0).
    EXPECT_TRUE(data->getPixels({5, 5, 2, 2}).empty());
    EXPECT_EQ(data->getPixels({-1, 0, 2, 1}), std::vector<uint8_t>({0xFF, 0x10, 0x20, 0x30}));
}

TEST(BitmapData, StoredPixelsArePremultipliedWordsInPlace) {
    auto data = pixels::bitmap(3, 2, {0xFF102030, 0x80FF8040, 0x00FFFFFF, 0xFFFFFFFF, 0, 0});
    const auto stored = data->storedPixels();
    EXPECT_EQ(stored.width, 3);
    EXPECT_EQ(stored.height, 2);
    ASSERT_GE(stored.rowBytes, 3 * 4);
    // The byte view is rowBytes times height, and rowBytes is at least width * 4.
    ASSERT_EQ(stored.bytes.size(), static_cast<size_t>(stored.rowBytes) * 2);
    auto word = [&](int x, int y) {
        uint32_t w;
        std::memcpy(&w, stored.bytes.data() + y * stored.rowBytes + x * 4, 4);
        return w;
    };
    EXPECT_EQ(word(0, 0), 0xFF102030u);
    EXPECT_EQ(word(1, 0), kit::pixel::premultiply(0x80FF8040));
    // 0x00FFFFFF is stored as 0, since its alpha clears the colour.
    EXPECT_EQ(word(2, 0), 0u);
    EXPECT_EQ(word(0, 1), 0xFFFFFFFFu);
    data->dispose();
    // After dispose, the stored view is empty.
    EXPECT_TRUE(data->storedPixels().bytes.empty());
}

TEST(BitmapData, CopyPixelsReplacesAlphaIncluded) {
    BitmapData dest(3, 1);
    auto src = pixels::bitmap(2, 1, {0x80FF0000, 0x00000000});
    // The copy lands at x = 1. Pixel 0 stays white, pixel 1 becomes half-alpha red and pixel 2
    // becomes 0, replacing its white rather than blending over it.
    dest.copyPixels(*src, {0, 0, 2, 1}, {1, 0});
    EXPECT_EQ(dest.getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(pixels::near(dest.getPixel32(1, 0), 0x80FF0000, 1));
    EXPECT_EQ(dest.getPixel32(2, 0), 0u);
}

// A cut is a new bitmap with the rectangle copied in: inside the source, beyond its edges, at
// fractions of a pixel, into an opaque bitmap, and out of a bitmap without pixels.
TEST(BitmapData, ACutIsANewBitmapWithThePixelsCopiedIn) {
    auto sheet =
        pixels::bitmap(4, 3,
                       {0x80FF0000, 0xFF00FF00, 0x00000000, 0xFF0000FF, 0x40102030, 0xFFFFFFFF,
                        0xC0C0C0C0, 0x01020304, 0xFF000000, 0x7F7F7F7F, 0x10203040, 0xFFABCDEF});
    // A 0 by 0 bitmap has no pixels, for the case of cutting from nothing.
    auto none = std::make_shared<BitmapData>(0, 0);
    struct Case {
        const BitmapData* source;
        Rectangle rect;
        int width, height;
        bool transparent;
    } cases[] = {
        {sheet.get(), {0, 0, 4, 3}, 4, 3, true},     {sheet.get(), {1, 1, 2, 2}, 2, 2, true},
        {sheet.get(), {1.4, 0.6, 2, 2}, 2, 2, true}, {sheet.get(), {2, 1, 3, 3}, 3, 3, true},
        {sheet.get(), {-1, 0, 2, 2}, 2, 2, true},    {sheet.get(), {0, 0, 2, 2}, 3, 1, true},
        {sheet.get(), {0, 1, 3, 2}, 3, 2, false},    {none.get(), {0, 0, 2, 2}, 2, 2, true},
        {sheet.get(), {0, 0, 2, 2}, 0, 2, true},
    };
    // Each cut must equal a fill-coloured bitmap of the requested size with the rectangle copied
    // in. The cases cover fractional origins, a rectangle past the right and bottom edges, a
    // negative x, a target smaller than the rectangle, an opaque target, an empty source and a
    // zero width.
    for (const Case& c : cases) {
        auto cut = BitmapData::cut(*c.source, c.rect, c.width, c.height, c.transparent, 0xFF336699);
        BitmapData expected(c.width, c.height, c.transparent, 0xFF336699);
        expected.copyPixels(*c.source, c.rect, {0, 0});
        ASSERT_TRUE(cut);
        ASSERT_EQ(cut->width(), expected.width());
        ASSERT_EQ(cut->height(), expected.height());
        EXPECT_EQ(cut->transparent(), c.transparent);
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                EXPECT_EQ(cut->getPixel32(x, y), expected.getPixel32(x, y))
                    << "cut of " << c.rect.x << "," << c.rect.y << " " << c.width << "x" << c.height
                    << " at " << x << "," << y;
    }
}

TEST(BitmapData, CopyPixelsMergingAlphaBlendsOver) {
    BitmapData dest(1, 1);
    auto src = pixels::bitmap(1, 1, {0x80FF0000});
    // The final true merges alpha. Half red over white gives red 255 and green and blue about 255
    // * 0.5 = 127, which is 0xFFFF7F7F.
    dest.copyPixels(*src, {0, 0, 1, 1}, {0, 0}, nullptr, nullptr, true);
    EXPECT_TRUE(pixels::near(dest.getPixel32(0, 0), 0xFFFF7F7F, 1));
}

TEST(BitmapData, CopyPixelsClipsToBothBitmaps) {
    struct Case {
        Rectangle sourceRect;
        Point dest;
        // Which of the 4x1 destination pixels end up red.
        const char* red;
    } cases[] = {
        {{0, 0, 2, 1}, {0, 0}, "RRWW"},
        {{-1, 0, 3, 1}, {0, 0}, "WRRW"},  // the part left of the source is not copied
        {{1, 0, 5, 1}, {2, 0}, "WWRW"},   // past the source's right edge
        {{0, 0, 2, 1}, {3, 0}, "WWWR"},   // past the destination's right edge
        {{0, 0, 2, 1}, {-1, 0}, "RWWW"},  // left of the destination
        {{0, 0, 2, 1}, {0, 1}, "WWWW"},   // below the destination
        {{5, 5, 2, 1}, {0, 0}, "WWWW"},   // nothing of the source
    };
    auto src = pixels::filled(2, 1, 0xFFFF0000);
    // Source column -1 would map to destination 0 but has no pixel there, so in that case pixel 0
    // stays white and pixels 1 and 2 receive source pixels 0 and 1, giving "WRRW".
    for (const Case& c : cases) {
        BitmapData dest(4, 1);
        dest.copyPixels(*src, c.sourceRect, c.dest);
        std::string got;
        for (int x = 0; x < 4; ++x) got += dest.getPixel32(x, 0) == 0xFFFF0000 ? 'R' : 'W';
        EXPECT_EQ(got, c.red) << c.sourceRect.x << "," << c.sourceRect.width << " at " << c.dest.x;
    }
}

TEST(BitmapData, CopyPixelsWithinOneBitmapHandlesOverlap) {
    auto data = pixels::bitmap(4, 1, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004});
    // Source and destination overlap when shifting right by one. A plain left-to-right copy would
    // repeat the first pixel, but the expected result is pixels 1, 2 and 3 holding the original 1,
    // 2 and 3.
    data->copyPixels(*data, {0, 0, 3, 1}, {1, 0});
    EXPECT_EQ(data->getPixel32(1, 0), 0xFF000001u);
    EXPECT_EQ(data->getPixel32(2, 0), 0xFF000002u);
    EXPECT_EQ(data->getPixel32(3, 0), 0xFF000003u);
}

TEST(BitmapData, CopyPixelsIntoAnOpaqueBitmapStaysOpaque) {
    BitmapData dest(1, 1, false);
    auto src = pixels::bitmap(1, 1, {0x80FF0000});
    dest.copyPixels(*src, {0, 0, 1, 1}, {0, 0});
    // An opaque destination keeps the colour and drops the alpha, so half red becomes full red.
    EXPECT_TRUE(pixels::near(dest.getPixel32(0, 0), 0xFFFF0000, 1));
}

TEST(BitmapData, CopyChannelMovesGreenIntoAlpha) {
    auto mask = pixels::bitmap(2, 1, {0xFF00FF00, 0xFF008000});
    auto dest = pixels::filled(2, 1, 0xFF0000FF);
    // Green values of FF and 80 become the alpha of the blue pixels, and the blue itself is kept.
    dest->copyChannel(*mask, {0, 0, 2, 1}, {0, 0}, BitmapDataChannel::GREEN,
                      BitmapDataChannel::ALPHA);
    EXPECT_TRUE(pixels::near(dest->getPixel32(0, 0), 0xFF0000FF, 1));
    EXPECT_TRUE(pixels::near(dest->getPixel32(1, 0), 0x800000FF, 1));
    // The colour survives a round trip through low alpha.
    dest->copyChannel(*pixels::filled(2, 1, 0xFF00FF00), {0, 0, 2, 1}, {0, 0},
                      BitmapDataChannel::GREEN, BitmapDataChannel::ALPHA);
    // The tolerance of 2 covers the rounding from storing blue premultiplied at alpha 80.
    EXPECT_TRUE(pixels::near(dest->getPixel32(1, 0), 0xFF0000FF, 2));
}

TEST(BitmapData, DisposeFreesAtOnceAndTwiceIsHarmless) {
    auto data = std::make_shared<BitmapData>(4, 4);
    // shown displays data. After dispose, its content bounds must be empty.
    Bitmap shown(data);
    uint64_t before = data->version();
    data->dispose();
    EXPECT_FALSE(data->hasPixels());
    EXPECT_EQ(data->width(), 0);
    EXPECT_EQ(data->height(), 0);
    EXPECT_EQ(data->getPixel32(0, 0), 0u);
    // Dispose counts as a change and so gets a new version.
    EXPECT_NE(data->version(), before);
    EXPECT_TRUE(shown.contentBounds().isEmpty());
    data->dispose();
    EXPECT_FALSE(data->hasPixels());
}

TEST(BitmapData, ChangesGetNewVersionsAndDropDerivedPixels) {
    // An empty subclass, just to have a cache object to store.
    struct Derived : BitmapData::DerivedCache {};
    BitmapData a(2, 2), b(2, 2);
    EXPECT_NE(a.version(), b.version());  // unique across bitmaps
    a.setDerivedCache(std::make_unique<Derived>());
    uint64_t cached = 0;
    // The out parameter receives the version at which the cache was stored.
    EXPECT_NE(a.derivedCache(cached), nullptr);
    EXPECT_EQ(cached, a.version());
    uint64_t before = a.version();
    a.copyPixels(b, {0, 0, 1, 1}, {0, 0});
    EXPECT_NE(a.version(), before);
    // Any pixel change gives a new version and drops the derived cache.
    EXPECT_EQ(a.derivedCache(cached), nullptr);
}

TEST_F(BitmapDataFiles, LoadOfAMissingFileGivesNullAndOneTraceLine) {
    std::string path = folder_ + "/nowhere.png";
    EXPECT_EQ(BitmapData::load(path), nullptr);
    ASSERT_EQ(traces_.size(), 1u);
    // The trace line names the path.
    EXPECT_NE(traces_[0].find(path), std::string::npos);
}

TEST_F(BitmapDataFiles, LoadOfSomethingThatIsNoImageGivesNullAndOneTraceLine) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty.png", {}},
        {"text.png", {'h', 'e', 'l', 'l', 'o'}},
        {"cut.png",
         [] {
             auto png = pngOf(8, 8, std::vector<uint32_t>(64, 0xFF00FF00));
             // Half of a valid PNG, so the data ends in the middle.
             png.resize(png.size() / 2);
             return png;
         }()},
        {"header-only.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00}},
    };
    for (const Case& c : cases) {
        traces_.clear();
        std::string path = write(c.name, c.bytes);
        EXPECT_EQ(BitmapData::load(path), nullptr) << c.name;
        ASSERT_EQ(traces_.size(), 1u) << c.name;
        EXPECT_NE(traces_[0].find(path), std::string::npos);
    }
    traces_.clear();
    // A folder path is also refused, with one trace line.
    EXPECT_EQ(BitmapData::load(folder_), nullptr);  // a folder
    EXPECT_EQ(traces_.size(), 1u);
}

TEST_F(BitmapDataFiles, LoadReadsNothingButRegularFiles) {
    const std::string fifo = folder_ + "/pipe.png";
    // A named pipe with an image name, and a device that never ends, are both refused before any
    // reading.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        traces_.clear();
        // A reader that opened the pipe would wait for a writer for ever: one is sent after a
        // while, so that a failing case ends.
        auto loaded = std::async(std::launch::async, [&] { return BitmapData::load(path); });
        if (loaded.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << path << " is still being read";
            // Opening for writing without blocking gives a stuck reader its writer, so the load
            // can return and the test can end.
            int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
        }
        EXPECT_EQ(loaded.get(), nullptr) << path;
        ASSERT_EQ(traces_.size(), 1u) << path;
        // The path appears in quotes, followed by the reason.
        EXPECT_NE(traces_[0].find(path + "\": not a regular file"), std::string::npos)
            << traces_[0];
    }
}

TEST_F(BitmapDataFiles, LoadKeepsToTheByteCap) {
    const auto png = pngOf(16, 16, std::vector<uint32_t>(256, 0xFF336699));
    const std::string path = write("icon.png", png);
    // A cap equal to the file size loads it; one byte less refuses it, and the trace line states
    // the cap.
    EXPECT_NE(BitmapData::load(path, ImageLimits{.maxBytes = png.size()}), nullptr);
    EXPECT_TRUE(traces_.empty());
    EXPECT_EQ(BitmapData::load(path, ImageLimits{.maxBytes = png.size() - 1}), nullptr);
    ASSERT_EQ(traces_.size(), 1u);
    EXPECT_NE(traces_[0].find("larger than " + std::to_string(png.size() - 1) + " bytes"),
              std::string::npos)
        << traces_[0];
}

TEST_F(BitmapDataFiles, LoadsPngWithAlphaWhateverItsName) {
    std::vector<uint32_t> argb = {0xFFFF0000, 0x8000FF00, 0x00000000,
                                  0xFF0000FF, 0x40FFFFFF, 0xFF000000};
    // A PNG under a .jpg name still loads, so the format comes from the content. The tolerance of
    // 2 covers rounding at alpha 40.
    auto data = BitmapData::load(write("picture.jpg", pngOf(3, 2, argb)));
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(traces_.empty());
    EXPECT_EQ(data->width(), 3);
    EXPECT_EQ(data->height(), 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(pixels::near(data->getPixel32(i % 3, i / 3), argb[i], 2)) << i;
}

TEST_F(BitmapDataFiles, LoadsJpegWhateverItsName) {
    auto data = BitmapData::load(write("photo.png", jpegOf(16, 8, 0x3366CC)));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->width(), 16);
    EXPECT_EQ(data->height(), 8);
    // JPEG is lossy, so the tolerance is 4. The pixel comes back opaque.
    EXPECT_TRUE(pixels::near(data->getPixel32(5, 5), 0xFF3366CC, 4));
}

TEST(BitmapDataDecode, RefusesImagesBeyondTheLimits) {
    auto wide = pngOf(5000, 10, std::vector<uint32_t>(50000, 0xFF808080));
    // The default limits refuse a width of 5000. With ImageLimits{5000, 10} it loads, and the JPEG
    // cases show the first two fields cap width and height: {100, 100} refuses an 8x300 picture
    // and {100, 300} allows it.
    EXPECT_EQ(BitmapData::decode(wide.data(), wide.size()), nullptr);
    auto allowed = BitmapData::decode(wide.data(), wide.size(), ImageLimits{5000, 10});
    ASSERT_NE(allowed, nullptr);
    EXPECT_EQ(allowed->width(), 5000);

    auto tall = jpegOf(8, 300, 0x808080);
    EXPECT_EQ(BitmapData::decode(tall.data(), tall.size(), ImageLimits{100, 100}), nullptr);
    EXPECT_NE(BitmapData::decode(tall.data(), tall.size(), ImageLimits{100, 300}), nullptr);
}

TEST(BitmapDataDecode, RefusesAHugeSizeFromTheHeaderAlone) {
    // Only the header: a decoder that allocated before checking would ask for gigabytes.
    auto png = pngOf(1, 1, {0xFF000000});
    const uint8_t size[] = {0x00, 0x00, 0x75, 0x30};  // 30000, big-endian
    std::memcpy(&png[16], size, 4);                   // IHDR width
    std::memcpy(&png[20], size, 4);                   // IHDR height
    // The checksum covers the 4-byte chunk type and the 13 bytes of IHDR data, 17 bytes from
    // offset 12. It is written big-endian at offset 12 + 17 = 29.
    uint32_t crc = pngCrc(&png[12], 17);              // chunk type and data
    for (int i = 0; i < 4; ++i) png[29 + i] = uint8_t(crc >> (24 - 8 * i));
    // The forged size is refused from the header alone.
    EXPECT_EQ(BitmapData::decode(png.data(), png.size()), nullptr);
}

// The decoder only warns about data that ends too soon and would fill in the rest: such a file
// would show as a grey rectangle, however large its headers say it is.
TEST(BitmapDataDecode, RefusesAJpegWhosePictureDataIsMissing) {
    auto whole = jpegOf(64, 64, 0x3366CC);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"headers only",
         [] {
             // A JPEG built by the support helper, given 4096 by 4096.
             std::string j = testsupport::headersOnlyJpeg(4096, 4096);
             return std::vector<uint8_t>(j.begin(), j.end());
         }()},
        {"end cut off", std::vector<uint8_t>(whole.begin(), whole.end() - 20)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BitmapData::decode(c.bytes.data(), c.bytes.size()), nullptr) << c.name;
    // The complete JPEG still decodes, so only the missing data causes the refusals.
    EXPECT_NE(BitmapData::decode(whole.data(), whole.size()), nullptr);
}

TEST(BitmapDataDecode, RefusesWhatIsNotAnImage) {
    // An empty buffer, short beginnings of image files and a GIF header are all refused.
    const std::vector<uint8_t> cases[] = {
        {},
        {0x89, 'P', 'N', 'G'},
        {0xFF, 0xD8, 0xFF},
        {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0},
    };
    for (const auto& bytes : cases)
        EXPECT_EQ(BitmapData::decode(bytes.data(), bytes.size()), nullptr);
    // A null pointer with size 0 gives null.
    EXPECT_EQ(BitmapData::decode(nullptr, 0), nullptr);
}
