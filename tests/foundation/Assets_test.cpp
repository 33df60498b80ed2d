/*
 * Tests the asset lookup. The first call of any getter fills two tables from a fixed manifest: id
 * to resource name and id to type. Images come from files under the asset root and are shared
 * through a cache unless the caller asks for its own copy. Sounds are new objects each time,
 * marked as music for music ids, and text and bytes read the whole file. An id that is unlisted or
 * of the wrong type gives null and one trace line naming the asset kind. A listed file that cannot
 * be read also gives null and one line and is not cached. The fixture writes three small files to
 * a temporary folder.
 */
#include "foundation/Assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "FoundationFixtures.h"
#include "foundation/manifest/AssetManifest.h"

namespace {

using foundationtest::AssetFolder;
using foundationtest::TraceCapture;
using wavelorn::Assets;

// These ids are listed in the manifest; the fixture writes files for the icon, the pop sound and
// the splash sheet, but none for kOcean.
const std::string kSaveIcon = "assets/images/ui_Icon_Save.png";
const std::string kPop = "assets/sounds/pop.wav";
const std::string kOcean = "assets/music/ocean.mp3";
const std::string kSplashXml = "spritesheets/splash.xml";

// Trace lines carry a prefix before their message, so only the tail is compared.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class AssetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.writePng(kSaveIcon, 4, 3, {{0, 0, 4, 3, 0xFF2040C0}});
        folder.writeWav(kPop, 50);
        folder.writeText(kSplashXml, "<sheet path=\"splash.png\"/>");
    }

    AssetFolder folder;
    TraceCapture traces;
};

TEST_F(AssetsTest, FirstGetterCallFillsBothTablesOnce) {
    // Expects that the fixture's setup has not called any getter.
    EXPECT_FALSE(Assets::initialized);
    EXPECT_TRUE(Assets::resourceNames.empty());

    EXPECT_EQ(Assets::getResourceName(kPop), kPop);
    EXPECT_TRUE(Assets::initialized);
    // 163 + 105 + 2 + 52 = 322, so the type counts below cover every entry.
    ASSERT_EQ(Assets::resourceNames.size(), 322u);
    ASSERT_EQ(Assets::resourceTypes.size(), 322u);

    std::map<std::string, int> counts;
    for (const auto& [id, type] : Assets::resourceTypes) {
        ++counts[type];
        // Every resource name equals its id.
        EXPECT_EQ(Assets::resourceNames.at(id), id);
    }
    EXPECT_EQ(counts, (std::map<std::string, int>{
                          {"image", 163}, {"sound", 105}, {"music", 2}, {"text", 52}}));

    // A second run leaves the tables alone, also entries a caller has changed.
    Assets::resourceTypes[kPop] = "changed";
    Assets::initialize();
    EXPECT_EQ(Assets::resourceTypes[kPop], "changed");
    EXPECT_TRUE(traces.lines().empty());
}

// Whichever getter comes first fills the tables, also when it cannot serve its id.
TEST_F(AssetsTest, AnyGetterFillsTheTablesOnItsFirstCall) {
    const std::vector<std::pair<const char*, std::function<void()>>> getters = {
        {"getBitmapData", [] { Assets::getBitmapData("nowhere.png"); }},
        {"getSound", [] { Assets::getSound(kPop); }},
        {"getBytes", [] { Assets::getBytes(kPop); }},
        {"getText", [] { Assets::getText("nowhere.txt"); }},
        {"getFont", [] { Assets::getFont(kPop); }},
        {"getResourceName", [] { Assets::getResourceName(""); }},
    };
    for (const auto& [name, call] : getters) {
        SCOPED_TRACE(name);
        // reset() empties the tables and returns the root to its default, so the folder root is
        // set again before each getter.
        Assets::reset();
        Assets::setAssetRoot(folder.root().string());
        call();
        EXPECT_TRUE(Assets::initialized);
        EXPECT_EQ(Assets::resourceNames.size(), 322u);
        EXPECT_EQ(Assets::resourceTypes.size(), 322u);
    }
}

TEST_F(AssetsTest, ManifestKeepsItsOrderAndSpellings) {
    EXPECT_EQ(wavelorn::kAssetManifest.front().id, "assets/images/appTitle.png");
    EXPECT_EQ(wavelorn::kAssetManifest.back().id, "spritesheets/splash.xml");
    // The spoken names sit between Turtle.wav and Whale.wav of the effects folder.
    auto indexOf = [](std::string_view id) {
        for (std::size_t i = 0; i < wavelorn::kAssetManifest.size(); ++i)
            if (wavelorn::kAssetManifest[i].id == id) return static_cast<int>(i);
        return -1;
    };
    // The VO entries follow Turtle.wav directly, and Whale.wav follows the last VO entry directly.
    EXPECT_EQ(indexOf("assets/sounds/VO/anchor.wav"), indexOf("assets/sounds/Turtle.wav") + 1);
    EXPECT_EQ(indexOf("assets/sounds/Whale.wav"), indexOf("assets/sounds/VO/yellowTang.wav") + 1);
    // The manifest lists the id only as icon_humbackWhale; the other spelling is not listed.
    EXPECT_NE(indexOf("assets/images/icon_humbackWhale.png"), -1);
    EXPECT_EQ(indexOf("assets/images/icon_humpbackWhale.png"), -1);
}

TEST_F(AssetsTest, CachedImageIsSharedAndUncachedImagesAreOwnCopies) {
    auto first = Assets::getBitmapData(kSaveIcon);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 4);
    EXPECT_EQ(first->height(), 3);
    // A second cached call returns the same object.
    EXPECT_EQ(Assets::getBitmapData(kSaveIcon), first);

    // Asking with the cache off gives a new object each call and leaves the cached one in place.
    auto own1 = Assets::getBitmapData(kSaveIcon, false);
    auto own2 = Assets::getBitmapData(kSaveIcon, false);
    ASSERT_TRUE(own1 && own2);
    EXPECT_NE(own1, first);
    EXPECT_NE(own1, own2);
    EXPECT_EQ(Assets::cachedBitmapData.at(kSaveIcon), first);
    EXPECT_EQ(Assets::getBitmapData(kSaveIcon), first);
}

TEST_F(AssetsTest, UncachedLoadDoesNotFillTheCache) {
    ASSERT_TRUE(Assets::getBitmapData(kSaveIcon, false));
    EXPECT_FALSE(Assets::cachedBitmapData.contains(kSaveIcon));
}

// One failing lookup: a tag naming the getter, the id, and the message the trace line must end
// with.
struct Refusal {
    const char* getter;
    std::string id;
    std::string message;
};

TEST_F(AssetsTest, GettersThatCannotServeAnIdWriteTheirOneLine) {
    // The cases cover a listed id of the wrong type, an unlisted id, an empty id and an id that
    // differs from a listed one only by case.
    const std::vector<Refusal> cases = {
        {"bitmap", kPop,
         "[nme.Assets] There is no BitmapData asset with an ID of \"assets/sounds/pop.wav\""},
        {"bitmap", "nowhere.png",
         "[nme.Assets] There is no BitmapData asset with an ID of \"nowhere.png\""},
        {"bitmap", kSplashXml,
         "[nme.Assets] There is no BitmapData asset with an ID of \"spritesheets/splash.xml\""},
        {"sound", kSaveIcon,
         "[nme.Assets] There is no Sound asset with an ID of \"assets/images/ui_Icon_Save.png\""},
        {"sound", "", "[nme.Assets] There is no Sound asset with an ID of \"\""},
        {"text", "Assets/sounds/pop.wav",
         "[nme.Assets] There is no String or ByteArray asset with an ID of "
         "\"Assets/sounds/pop.wav\""},
        {"bytes", "nowhere.txt",
         "[nme.Assets] There is no String or ByteArray asset with an ID of \"nowhere.txt\""},
        {"font", kSaveIcon,
         "[nme.Assets] There is no Font asset with an ID of \"assets/images/ui_Icon_Save.png\""},
        {"font", "fonts/any.ttf",
         "[nme.Assets] There is no Font asset with an ID of \"fonts/any.ttf\""},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(std::string(c.getter) + " " + c.id);
        traces.clear();
        const std::string getter = c.getter;
        bool isNull = false;
        if (getter == "bitmap") isNull = !Assets::getBitmapData(c.id);
        if (getter == "sound") isNull = !Assets::getSound(c.id);
        if (getter == "text") isNull = !Assets::getText(c.id);
        if (getter == "bytes") isNull = !Assets::getBytes(c.id);
        if (getter == "font") isNull = !Assets::getFont(c.id);
        EXPECT_TRUE(isNull);
        ASSERT_EQ(traces.lines().size(), 1u);
        EXPECT_TRUE(endsWith(traces.lines()[0], ": " + c.message)) << traces.lines()[0];
        // Written from the asset lookup's own source.
        EXPECT_NE(traces.lines()[0].find("Assets.cpp:"), std::string::npos);
    }
    // A failed image lookup leaves nothing in the cache.
    EXPECT_TRUE(Assets::cachedBitmapData.empty());
}

TEST_F(AssetsTest, SoundsAreNewEachTimeAndMusicIsStreamed) {
    auto effect1 = Assets::getSound(kPop);
    auto effect2 = Assets::getSound(kPop);
    ASSERT_TRUE(effect1 && effect2);
    EXPECT_NE(effect1, effect2);
    EXPECT_FALSE(effect1->isMusic());
    // path() is the full path of the file under the asset root.
    EXPECT_EQ(effect1->path(), folder.path(kPop));

    traces.clear();
    // No file is written for the music id; only its kind is checked.
    auto music = Assets::getSound(kOcean);
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->isMusic());
}

TEST_F(AssetsTest, TextOfAnyListedIdIsTheWholeFile) {
    EXPECT_EQ(Assets::getText(kSplashXml), "<sheet path=\"splash.png\"/>");
    auto imageText = Assets::getText(kSaveIcon);
    ASSERT_TRUE(imageText);
    // Any listed id can be read as text: bytes 1 to 3 of a PNG file are "PNG", from the PNG
    // signature.
    EXPECT_EQ(imageText->substr(1, 3), "PNG");
    auto bytes = Assets::getBytes(kPop);
    ASSERT_TRUE(bytes);
    // The byte count equals the file's size on disk.
    EXPECT_EQ(bytes->length(), std::filesystem::file_size(folder.path(kPop)));
    EXPECT_TRUE(traces.lines().empty());
}

TEST_F(AssetsTest, ResourceNameIsTheIdOrNothingWithoutATrace) {
    EXPECT_EQ(Assets::getResourceName(kSplashXml), kSplashXml);
    // Unlike the other getters, an unknown id here gives nullopt with no trace line.
    EXPECT_EQ(Assets::getResourceName("spritesheets/Splash.xml"), std::nullopt);
    EXPECT_EQ(Assets::getResourceName(""), std::nullopt);
    EXPECT_TRUE(traces.lines().empty());
}

// A listed file that is missing or broken gives null and one line, and is not remembered, so
// the image is found once it is there.
TEST_F(AssetsTest, MissingOrBrokenListedFileIsReportedAndNotCached) {
    // Listed in the manifest but not written in the folder.
    const std::string id = "assets/images/ui_Play.png";
    EXPECT_FALSE(Assets::getBitmapData(id));
    EXPECT_EQ(traces.lines().size(), 1u);
    EXPECT_FALSE(Assets::cachedBitmapData.contains(id));

    // A file that is not a picture fails to decode and is not cached either.
    folder.writeText(id, "not a picture");
    traces.clear();
    EXPECT_FALSE(Assets::getBitmapData(id));
    EXPECT_EQ(traces.lines().size(), 1u);
    EXPECT_FALSE(Assets::cachedBitmapData.contains(id));

    // Because the failures were not remembered, the valid image now loads and is then cached.
    folder.writePng(id, 2, 2, {});
    auto image = Assets::getBitmapData(id);
    ASSERT_TRUE(image);
    EXPECT_EQ(Assets::getBitmapData(id), image);

    traces.clear();
    // Listed but not written, so the text read fails with one line.
    EXPECT_EQ(Assets::getText("spritesheets/object_crab.xml"), std::nullopt);
    EXPECT_EQ(traces.lines().size(), 1u);
}

TEST_F(AssetsTest, MissingSoundFileStillGivesASilentSound) {
    // The audio device is opened by the first sound; its own lines are not about the file.
    ASSERT_TRUE(Assets::getSound(kPop)->hasAudio());
    folder.remove(kPop);
    traces.clear();
    auto sound = Assets::getSound(kPop);
    ASSERT_TRUE(sound);
    ASSERT_EQ(traces.lines().size(), 1u);
    EXPECT_NE(traces.lines()[0].find(folder.path(kPop)), std::string::npos) << traces.lines()[0];
    // With the file gone the sound holds no audio, and play() still returns a channel that is not
    // playing.
    EXPECT_FALSE(sound->hasAudio());
    auto channel = sound->play();
    ASSERT_TRUE(channel);
    EXPECT_FALSE(channel->isPlaying());
}

TEST(AssetRoot, DefaultsToTheExecutablesFolder) {
    Assets::reset();
    const auto exe = std::filesystem::canonical("/proc/self/exe");
    // After reset() the root is the canonical folder of the running executable; reset() is called
    // again at the end so later tests start from the default.
    EXPECT_EQ(std::filesystem::path(Assets::assetRoot()), exe.parent_path());
    Assets::reset();
}

// The generated asset set beside the app, when the build has made it.
TEST(GeneratedAssets, EveryListedImageAndTextLoads) {
    // WAVELORN_RUNTIME_DIR is a build definition naming the folder where the generated asset set
    // would be.
    const std::string root = WAVELORN_RUNTIME_DIR;
    if (!std::filesystem::exists(std::filesystem::path(root) / "spritesheets/splash.xml"))
        GTEST_SKIP() << "the asset set has not been generated in " << root;
    Assets::reset();
    Assets::setAssetRoot(root);
    TraceCapture traces;
    for (const auto& entry : wavelorn::kAssetManifest) {
        const std::string id(entry.id);
        if (entry.type == wavelorn::AssetType::Image) {
            // Images are loaded uncached, so the cache stays empty while every image is still
            // decoded.
            EXPECT_TRUE(Assets::getBitmapData(id, false)) << id;
        } else if (entry.type == wavelorn::AssetType::Text) {
            EXPECT_TRUE(Assets::getText(id)) << id;
        } else {
            // Sounds and other types are only checked to exist as regular files.
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(root) / id)) << id;
        }
    }
    // Loading the whole generated set writes no trace line.
    EXPECT_TRUE(traces.lines().empty());
    Assets::reset();
}

}  // namespace
