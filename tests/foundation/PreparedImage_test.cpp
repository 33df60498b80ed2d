/*
 * Checks that a PreparedImage built from an asset id hands over, through take, an image equal
 * pixel for pixel to what the Assets bitmap lookup returns, and that it does so once only. Each
 * test writes its assets into an AssetFolder fixture and watches trace output through
 * TraceCapture. Ids that cannot be decoded must give null and add no trace line. The last test
 * builds and drops several prepared images without taking them, then checks that a later one still
 * decodes and can be taken.
 */
#include "foundation/PreparedImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FoundationFixtures.h"
#include "foundation/Assets.h"

namespace {

using foundationtest::AssetFolder;
using foundationtest::TraceCapture;
using wavelorn::Assets;
using wavelorn::PreparedImage;

const std::string kAnchor = "assets/images/object_anchor.png";
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kHalfBlue = 0x800000FF;

class PreparedImageTest : public ::testing::Test {
  protected:
    AssetFolder folder;
    TraceCapture traces;
};

TEST_F(PreparedImageTest, GivesTheImageTheAssetLookupDecodesOnce) {
    // A full fill with a smaller rectangle of a partly transparent colour over it, so the
    // comparison covers both opaque and translucent pixels.
    folder.writePng(kAnchor, 6, 5, {{0, 0, 6, 5, kGreen}, {2, 1, 3, 2, kHalfBlue}});
    PreparedImage prepared(kAnchor);
    EXPECT_EQ(prepared.id(), kAnchor);
    auto image = prepared.take();
    auto looked = Assets::getBitmapData(kAnchor, false);
    ASSERT_TRUE(image && looked);
    ASSERT_EQ(image->width(), looked->width());
    ASSERT_EQ(image->height(), looked->height());
    // Every pixel is compared, and the failure message carries its coordinates so a mismatch can
    // be found.
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x)
            EXPECT_EQ(image->getPixel32(x, y), looked->getPixel32(x, y)) << x << "," << y;
    // take gives the image away, so a second call on the same object yields null.
    EXPECT_EQ(prepared.take(), nullptr) << "taken already";
    EXPECT_TRUE(traces.lines().empty());
}

TEST_F(PreparedImageTest, WhatCannotBeDecodedGivesNothingAndLeavesTheReportToTheLookup) {
    struct Case {
        const char* what;
        std::string id;
        void (*setUp)(AssetFolder&);
    };
    const std::vector<Case> cases = {
        {"an id the manifest lacks", "assets/images/no_such_image.png", [](AssetFolder&) {}},
        {"a listed image whose file is missing", kAnchor, [](AssetFolder&) {}},
        {"a file that is no picture", kAnchor,
         [](AssetFolder& f) { f.writeText(kAnchor, "not a picture"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the anchor file first keeps each case from seeing the file a previous case
        // wrote. The first two cases then run with no file at all.
        folder.remove(kAnchor);
        c.setUp(folder);
        PreparedImage prepared(c.id);
        EXPECT_EQ(prepared.take(), nullptr);
        // None of the three failures adds a trace line of its own.
        EXPECT_TRUE(traces.lines().empty());
    }
}

TEST_F(PreparedImageTest, OneDroppedBeforeItIsTakenLetsItsDecodeEnd) {
    folder.writePng(kAnchor, 64, 64, {{0, 0, 64, 64, kGreen}});
    // Eight objects are built and destroyed at once, with no take. The kept one built after them
    // must still decode fully, and (63, 63) is the far corner of the 64x64 fill.
    for (int i = 0; i < 8; ++i) PreparedImage dropped(kAnchor);
    PreparedImage kept(kAnchor);
    auto image = kept.take();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getPixel32(63, 63), kGreen);
}

}  // namespace
