#include "kit/io/SavePicture.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <optional>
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
    std::vector<std::uint8_t> pixels(32 * 16 * 4, 0xFF);
    const kit::io::JpegFrame frame{32, 16, 100.0, pixels};
    const auto first =
        kit::io::savePicture("/media/internal/Pictaro-sea-1.734192345e+12.jpg", frame);
    const auto second =
        kit::io::savePicture("/media/internal/Pictaro-sea-1.734192345e+12.jpg", frame);
    ASSERT_TRUE(first.ok()) << first.error();
    ASSERT_TRUE(second.ok()) << second.error();
    EXPECT_EQ(first.value(), device / "Pictaro-sea-1.734192345e+12.jpg");
    EXPECT_EQ(second.value(), device / "Pictaro-sea-1.734192345e+12-2.jpg");

    const std::string saved = readWholeFile(second.value());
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
    std::vector<std::uint8_t> pixels(1024 * 700 * 4);
    const auto result = kit::io::savePicture("/media/internal/x.jpg", {1024, 768, 100.0, pixels});
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(device.names().empty());
}

}  // namespace
