// Plays every sprite sheet of the generated asset set once through. The asset set is made by
// the build beside the app; without it the test is skipped.

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/AppSettings.h"
#include "foundation/ApplicationMain.h"
#include "foundation/Assets.h"
#include "foundation/GraphicManager.h"
#include "foundation/manifest/AssetManifest.h"
#include "kit/base/Trace.h"
#include "spritesheet/AnimatedSprite.h"
#include "spritesheet/SpriteLoq.h"

namespace {

using wavelorn::AnimatedSprite;
using wavelorn::SpriteSheet;

// Collects every manifest id under spritesheets/ that ends in .xml, in manifest order.
std::vector<std::string> descriptionIds() {
    std::vector<std::string> ids;
    for (const auto& entry : wavelorn::kAssetManifest) {
        const std::string id(entry.id);
        if (id.starts_with("spritesheets/") && id.ends_with(".xml")) ids.push_back(id);
    }
    return ids;
}

class GeneratedSheetsTest : public ::testing::Test {
  protected:
    // If any description file is absent the test is skipped, and no singleton is touched or reset.
    void SetUp() override {
        const std::filesystem::path folder = std::filesystem::path(WAVELORN_RUNTIME_DIR);
        for (const std::string& id : descriptionIds()) {
            if (!std::filesystem::exists(folder / id)) {
                GTEST_SKIP() << "the generated asset set is not in " << folder << " (" << id
                             << " is missing)";
            }
        }
        reset();
        wavelorn::Assets::setAssetRoot(WAVELORN_RUNTIME_DIR);
        // Every trace line is captured; the test expects none while the sheets play.
        kit::setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override {
        // The sink is detached before the reset, so the reset writes nothing into a fixture that
        // is going away.
        kit::setTraceSink({});
        reset();
    }
    // Empties the cache and re-initializes settings and assets, so each test starts and ends with
    // the same shared state.
    static void reset() {
        wavelorn::GraphicManager::getInstance()->empty();
        wavelorn::AppSettings::getInstance()->initialize();
        wavelorn::Assets::reset();
    }

    std::vector<std::string> traces;
};

// The one behaviour that a description's users play: "splash" for the splash, "ani1" otherwise.
std::string playedBehavior(const std::string& id) {
    return id == "spritesheets/splash.xml" ? "splash" : "ani1";
}

// Every frame must cut to a non-empty rectangle inside the sheet image, with BitmapData of the
// same size. After all frames are cut, the sheet no longer reports needing its image.
void checkEveryFrameCuts(SpriteSheet& sheet) {
    const auto& image = *sheet.sourceImage;
    for (int i = 0; i < sheet.totalFrames; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        auto frame = sheet.getFrame(sheet.name, i);
        ASSERT_TRUE(frame && frame->bitmapData);
        EXPECT_GT(frame->width, 0);
        EXPECT_GT(frame->height, 0);
        EXPECT_LE(frame->x + frame->width, image.width());
        EXPECT_LE(frame->y + frame->height, image.height());
        EXPECT_EQ(frame->bitmapData->width(), frame->width);
        EXPECT_EQ(frame->bitmapData->height(), frame->height);
    }
    EXPECT_FALSE(sheet.isNeeded);
}

std::shared_ptr<SpriteSheet> readSheet(const std::string& id) {
    // getAsset returns std::any; the pointer form of any_cast gives null when the value is not a
    // string, which records a failure and yields nullptr.
    std::any text = wavelorn::ApplicationMain::getAsset(id);
    const auto* description = std::any_cast<std::string>(&text);
    EXPECT_TRUE(description) << "no text";
    return description ? wavelorn::SpriteLoq::parse(*description, "spritesheets") : nullptr;
}

void playOnceThrough(const std::string& id, const std::string& behaviorName) {
    auto sheet = readSheet(id);
    ASSERT_TRUE(sheet);
    if (behaviorName == "ani1") sheet->name = id;  // as placed objects name their sheets
    ASSERT_TRUE(sheet->sourceImage && sheet->sourceImage->hasPixels());
    ASSERT_TRUE(sheet->behaviors.contains(behaviorName));
    const auto& behavior = *sheet->behaviors.at(behaviorName);
    ASSERT_FALSE(behavior.frames.empty());
    EXPECT_GT(behavior.frameRate, 0);

    // A counting sprite is used so that destroy at the end must bring the sheet's spriteCount to
    // 0.
    auto sprite = std::make_shared<AnimatedSprite>(sheet, true);
    sprite->showBehaviors({behaviorName});
    // A zero-length first update draws the starting frame before the timed ticks.
    sprite->update(0);
    // A once behaviour ends after one pass, a looping one goes on; both are watched for as
    // long as a pass and a bit take at 30 frames per second.
    const int ticks = sprite->loopTime / 33 + 3;
    for (int tick = 0; tick < ticks && !sprite->animComplete; ++tick) {
        sprite->update(33);
        const auto& shown = sprite->bitmap->bitmapData();
        ASSERT_TRUE(shown && shown->hasPixels()) << "tick " << tick;
        // Once complete, or when the index falls outside the behaviour, the check expects sheet
        // frame 0's size, matching what a stopped sprite shows.
        const int index = sprite->animComplete ? 0 : sprite->currentFrameIndex;
        const int sheetIndex = index >= 0 && index < static_cast<int>(behavior.frames.size())
                                   ? behavior.frames[index]
                                   : 0;
        EXPECT_EQ(shown->width(), sheet->frames[sheetIndex]->width);
        EXPECT_EQ(shown->height(), sheet->frames[sheetIndex]->height);
    }
    if (!behavior.loop) {
        EXPECT_TRUE(sprite->animComplete);
        EXPECT_EQ(sprite->bitmap->bitmapData(), sheet->frames[behavior.frames[0]]->bitmapData);
        EXPECT_GT(sprite->initialHeight, 0);
    }
    sprite->destroy();
    EXPECT_EQ(wavelorn::AppSettings::getInstance()->spriteCount.at(sheet->name), 0);
}

TEST_F(GeneratedSheetsTest, EverySheetParsesCutsAndPlaysOnce) {
    const auto ids = descriptionIds();
    ASSERT_FALSE(ids.empty());
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        playOnceThrough(id, playedBehavior(id));
        auto fresh = readSheet(id);
        ASSERT_TRUE(fresh && fresh->sourceImage);
        checkEveryFrameCuts(*fresh);
        // The cache is emptied between sheets so each description is cut from a cold cache.
        wavelorn::GraphicManager::getInstance()->empty();
    }
    // traces.front() is read only when the expectation fails, which happens only when traces is
    // not empty.
    EXPECT_TRUE(traces.empty()) << traces.front();
}

}  // namespace
