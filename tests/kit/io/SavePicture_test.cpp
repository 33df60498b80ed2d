/*
 * These tests check savePicture, which maps a /media/internal path into the device media folder,
 * encodes a JpegFrame and writes it there. SetUp points the device folder at a temporary folder.
 * The tests cover a second save under a taken name, a pixel buffer that does not match the frame
 * size, and a JpegRowSource that throws while making rows.
 */
#include "kit/io/SavePicture.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "kit/io/MediaFolder.h"

namespace {

class SavePictureTest : public testing::Test {
  protected:
    void SetUp() override { kit::io::setDeviceMediaFolder(device.path().string()); }
    void TearDown() override { kit::io::setDeviceMediaFolder(std::nullopt); }
    TempFolder device;
};

TEST_F(SavePictureTest, TwoSavesWithinOneSecondGiveTwoFiles) {
    // At 4 bytes per pixel, 32 × 16 × 4 = 2048 bytes.
    std::vector<std::uint8_t> pixels(32 * 16 * 4, 0xFF);
    const kit::io::JpegFrame frame{32, 16, 100.0, pixels};
    const auto first =
        kit::io::savePicture("/media/internal/Pictaro-sea-1.734192345e+12.jpg", frame);
    const auto second =
        kit::io::savePicture("/media/internal/Pictaro-sea-1.734192345e+12.jpg", frame);
    ASSERT_TRUE(first.ok()) << first.error();
    ASSERT_TRUE(second.ok()) << second.error();
    EXPECT_EQ(first.value(), device / "Pictaro-sea-1.734192345e+12.jpg");
    // The second save does not overwrite the first; it gets "-2" before the extension, after the
    // whole dotted stem.
    EXPECT_EQ(second.value(), device / "Pictaro-sea-1.734192345e+12-2.jpg");

    const std::string saved = readWholeFile(second.value());
    // Only the header is decoded, to confirm the file is a JPEG of the frame's size.
    tjhandle d = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    EXPECT_EQ(tjDecompressHeader3(d, reinterpret_cast<const unsigned char*>(saved.data()),
                                  saved.size(), &width, &height, &subsampling, &colorspace),
              0);
    tjDestroy(d);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 16);
}

TEST_F(SavePictureTest, RefusedPixelsWriteNothing) {
    // The buffer holds 1024 × 700 × 4 = 2,867,200 bytes, but a 768-row frame needs 3,145,728, so
    // the save is refused.
    std::vector<std::uint8_t> pixels(1024 * 700 * 4);
    const auto result = kit::io::savePicture("/media/internal/x.jpg", {1024, 768, 100.0, pixels});
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(device.names().empty());
}

// Makes the rows of a grey picture in the bands it asks for, until the given band, which it
// cannot make: the bands above it are written meanwhile.
struct FailingRows : kit::io::JpegRowSource {
    FailingRows(std::vector<std::uint8_t>& pixels, int failAt) : pixels(pixels), failAt(failAt) {}
    // Counts every call, throws on call number failAt, and otherwise fills rows top to
    // top+height−1 with grey 0x80 at 1024 pixels × 4 bytes per row.
    void makeRows(int top, int height) override {
        if (++calls == failAt) throw std::runtime_error("no memory for the picture");
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(top) * 1024 * 4,
                    static_cast<std::ptrdiff_t>(height) * 1024 * 4, 0x80);
    }
    // With 48-row bands, 768 rows take 768 / 48 = 16 calls, so band 16 is the last.
    int bandHeight() const override { return 48; }
    std::vector<std::uint8_t>& pixels;
    int failAt;
    int calls = 0;
};

// A picture whose rows cannot all be made is not saved, whether the first band, one in the
// middle (after those above it were written) or the last fails: nothing is left behind.
TEST_F(SavePictureTest, RowsThatCannotBeMadeLeaveNoFile) {
    // Failures are tried at the first band, a middle band and the last band.
    for (int failAt : {1, 9, 16}) {
        std::vector<std::uint8_t> pixels(1024 * 768 * 4);
        FailingRows rows(pixels, failAt);
        const auto result =
            kit::io::savePicture("/media/internal/x.jpg", {1024, 768, 100.0, pixels}, &rows);
        EXPECT_FALSE(result.ok()) << failAt;
        EXPECT_EQ(rows.calls, failAt);
        EXPECT_TRUE(device.names().empty()) << failAt;
    }
    std::vector<std::uint8_t> pixels(1024 * 768 * 4);
    // Because calls is incremented before the comparison, it is never 0, so every band succeeds.
    FailingRows rows(pixels, 0);
    const auto saved =
        kit::io::savePicture("/media/internal/x.jpg", {1024, 768, 100.0, pixels}, &rows);
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(rows.calls, 16);
    EXPECT_EQ(device.names(), std::vector<std::string>{"x.jpg"});
}

}  // namespace
