// Every picture and sprite-sheet description the manifest lists must be beside the app after the
// build, and every picture must decode at a size its screen can use.

#include "foundation/manifest/AssetManifest.h"
#include "images_decode.h"

#include <gtest/gtest.h>

#include <string>

using images_test::decode;
using images_test::runtimeDir;
using wavelorn::AssetType;
using wavelorn::kAssetManifest;

namespace {
// When s is shorter than head, substr returns all of s, which cannot equal the longer head, so the
// result is false.
bool startsWith(std::string_view s, std::string_view head) {
    return s.substr(0, head.size()) == head;
}

// Catalog tile pictures; icon_48 and icon_64 are the app's own icons.
bool isCatalogIcon(std::string_view id) {
    // Matches by prefix, then drops the two app icons by exact id.
    return startsWith(id, "assets/images/icon_") && id != "assets/images/icon_48.png" &&
           id != "assets/images/icon_64.png";
}
}  // namespace

// The std::filesystem::file_size overload used here throws when the path is missing, so the first
// absent entry ends the test right after its is_regular_file failure is reported.
TEST(ImageAssets, EveryPictureAndDescriptionIsThere) {
    for (const auto& entry : kAssetManifest) {
        if (entry.type != AssetType::Image && entry.type != AssetType::Text) continue;
        const auto path = runtimeDir() / std::string(entry.id);
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << entry.id;
        EXPECT_GT(std::filesystem::file_size(path), 0u) << entry.id;
    }
}

TEST(ImageAssets, EveryPictureDecodes) {
    for (const auto& entry : kAssetManifest) {
        if (entry.type != AssetType::Image) continue;
        const auto image = decode(runtimeDir() / std::string(entry.id));
        // ASSERT ends the whole loop at the first picture that does not decode, so later entries
        // go unchecked until it is mended.
        ASSERT_TRUE(image.has_value()) << entry.id;
        EXPECT_GT(image->width, 0) << entry.id;
        EXPECT_GT(image->height, 0) << entry.id;
    }
}

TEST(ImageAssets, CatalogIconsFitTheirTiles) {
    int icons = 0;
    for (const auto& entry : kAssetManifest) {
        if (!isCatalogIcon(entry.id)) continue;
        ++icons;
        const auto image = decode(runtimeDir() / std::string(entry.id));
        ASSERT_TRUE(image.has_value()) << entry.id;
        // Only the height is capped; the width of a tile picture is not checked.
        EXPECT_LE(image->height, 70) << entry.id;
    }
    // The exact count catches a tile added, dropped or renamed out of the icon_ prefix.
    EXPECT_EQ(icons, 63);
}

TEST(ImageAssets, ScreenSizedPicturesFillTheScreen) {
    for (const char* id :
         {"assets/images/BG_1.jpg", "assets/images/BG_2.jpg", "assets/images/BG_3.jpg",
          "assets/images/BG_4.jpg", "assets/images/BG_5.jpg", "assets/images/FG_1.png",
          "assets/images/FG_2.png", "assets/images/FG_3.png", "assets/images/FG_4.png",
          "assets/images/FG_5.png", "assets/images/homeScreen.jpg",
          "assets/images/CrossPromo_BG.jpg"}) {
        const auto image = decode(runtimeDir() / id);
        ASSERT_TRUE(image.has_value()) << id;
        EXPECT_EQ(image->width, 1024) << id;
        EXPECT_EQ(image->height, 768) << id;
    }
}

TEST(ImageAssets, ForegroundsLeaveTheMiddleClear) {
    for (const char* id : {"assets/images/FG_1.png", "assets/images/FG_2.png",
                           "assets/images/FG_3.png", "assets/images/FG_4.png"}) {
        const auto image = decode(runtimeDir() / id);
        ASSERT_TRUE(image.has_value()) << id;
        // The empty area runs from x 312 to 711 and y 200 to 499, horizontally centred on 1024
        // ((1024 - 400) / 2 = 312); the full-screen check then rules out a blank foreground
        // passing.
        EXPECT_FALSE(images_test::paintsSomething(*image, 312, 200, 400, 300)) << id;
        EXPECT_TRUE(images_test::paintsSomething(*image, 0, 0, 1024, 768)) << id;
    }
}

TEST(ImageAssets, SavingPictureFitsTheMenuPanel) {
    // It is centred on the menu's 300 by 110 blue area.
    const auto image = decode(runtimeDir() / "assets/images/ui_savingScene.png");
    ASSERT_TRUE(image.has_value());
    // Only upper bounds: a smaller picture is centred on the panel and still fits.
    EXPECT_LE(image->width, 300);
    EXPECT_LE(image->height, 110);
}
