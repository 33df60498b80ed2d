// Every picture and every sprite frame keeps a clear pixel all round: a drawing that reaches the
// edge of its frame shows there cut flat, however it is placed. Screen-sized pictures are the
// exception: the screen's own edges cut them on purpose.

#include "foundation/manifest/AssetManifest.h"
#include "images_decode.h"

#include <gtest/gtest.h>

#include <string>

using images_test::decode;
using images_test::outerEdges;
using images_test::Rect;
using images_test::runtimeDir;
using wavelorn::AssetType;
using wavelorn::kAssetManifest;

namespace {
constexpr int kScreenW = 1024;

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The side of the frame that paint reaches, or nothing.
std::string touchedSide(const images_test::Decoded& image, const Rect& frame) {
    const char* sides[] = {"top", "left", "bottom", "right"};
    const auto edges = outerEdges(frame);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Rect& e = edges[i];
        if (images_test::paintsSomething(image, e.x, e.y, e.w, e.h)) return sides[i];
    }
    return {};
}
}  // namespace

TEST(PictureEdges, NoDrawingReachesTheEdgeOfItsFrame) {
    for (const auto& entry : kAssetManifest) {
        const std::string id(entry.id);
        if (entry.type == AssetType::Text && endsWith(id, ".xml")) {
            const std::string sheet = id.substr(0, id.size() - 4) + ".png";
            const auto image = decode(runtimeDir() / sheet);
            ASSERT_TRUE(image.has_value()) << sheet;
            const auto frames = images_test::sheetFrames(runtimeDir() / id);
            EXPECT_FALSE(frames.empty()) << id;
            for (std::size_t k = 0; k < frames.size(); ++k) {
                EXPECT_EQ(touchedSide(*image, frames[k]), "") << id << " frame " << k;
            }
        } else if (entry.type == AssetType::Image && endsWith(id, ".png") &&
                   id.starts_with("assets/")) {
            const auto image = decode(runtimeDir() / id);
            ASSERT_TRUE(image.has_value()) << id;
            if (image->width >= kScreenW) continue;
            EXPECT_EQ(touchedSide(*image, {0, 0, image->width, image->height}), "") << id;
        }
    }
}
