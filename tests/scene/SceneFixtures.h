#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ObjectConfig.h"
#include "kit/display/BitmapData.h"
#include "kit/display/DisplayObjectContainer.h"
#include "support/PatchedPng.h"

namespace scenetest {

// A headless stage with the virtual clock, the generated asset set as the asset folder and
// every cache of the app starting empty. Trace lines are collected. Touch events are raised
// when `touch` is set before SetUp runs.
class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `frames` frames of the virtual clock (33 or 34 ms each).
    static void step(int frames = 1);

    bool touch = false;
    std::vector<std::string> traces;
};

// A fresh asset folder that the asset lookup reads from while it lives, for pictures and
// sounds of exact sizes; ids must be listed in the manifest.
class TempAssets {
  public:
    TempAssets();
    ~TempAssets();
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    void writePng(const std::string& id, int width, int height,
                  const std::vector<testsupport::Patch>& patches);
    // A tone that is audible in every sample.
    void writeWav(const std::string& id, int milliseconds);
    void writeText(const std::string& id, const std::string& text);
    // The file of the generated asset set under the same id.
    void copyGenerated(const std::string& id);

  private:
    std::filesystem::path root_;
};

// The generated asset folder.
std::string generatedRoot();

// The catalog entry of that name; fails the test when there is none.
wavelorn::ObjectConfig catalogEntry(const std::string& name);

// The entry of a static object showing `imageId`, with a sound and a spoken name id.
wavelorn::ObjectConfig stillEntry(const std::string& imageId);

// What the children of `holder` draw (the holder's own transform left out), on a transparent
// stage-sized picture.
std::shared_ptr<kit::BitmapData> render(const kit::DisplayObjectContainer& holder, int width = 1024,
                                        int height = 768);

// The smallest rectangle holding every pixel whose alpha is above `minAlpha`; empty when none.
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
};
PixelBox opaqueBox(const kit::BitmapData& picture, int minAlpha = 0);

inline std::uint32_t alphaOf(std::uint32_t argb) {
    return argb >> 24;
}

}  // namespace scenetest
