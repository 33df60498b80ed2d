/*
 * Tests check the fixed catalog against expected data: the backgrounds and music, and the 63
 * object entries' order and names. They also check which entries are animated or static, which
 * optional keys are set, which entries share sound files, and that every path is an asset manifest
 * id of the right type. Most tests read Catalog::objects() afresh and compare it with hand-written
 * tables, using three helpers: one maps manifest ids to types, one finds an entry by name, and one
 * collects names that pass a predicate. The last test checks what ObjectConfig's read accessors
 * return when optional keys are absent or set.
 */
#include "foundation/Catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "foundation/manifest/AssetManifest.h"

namespace {

using wavelorn::AssetType;
using wavelorn::BackgroundConfig;
using wavelorn::Catalog;
using wavelorn::ObjectConfig;

// Map assignment overwrites, so if an id were listed twice, the later manifest entry's type would
// be kept.
std::map<std::string, AssetType> manifestTypes() {
    std::map<std::string, AssetType> types;
    for (const auto& entry : wavelorn::kAssetManifest) types[std::string(entry.id)] = entry.type;
    return types;
}

// Throws instead of returning end so that a misspelt name fails the test at once; the returned
// reference points into the vector, so the caller's vector must outlive it.
const ObjectConfig& byName(const std::vector<ObjectConfig>& objects, const std::string& name) {
    auto it = std::find_if(objects.begin(), objects.end(),
                           [&](const ObjectConfig& c) { return c.name == name; });
    if (it == objects.end()) throw std::runtime_error("no entry " + name);
    return *it;
}

// A set drops duplicates and ignores order, so results compare against a plain set literal.
std::set<std::string> namesWhere(const std::vector<ObjectConfig>& objects,
                                 const std::function<bool(const ObjectConfig&)>& test) {
    std::set<std::string> names;
    for (const auto& c : objects)
        if (test(c)) names.insert(c.name);
    return names;
}

TEST(Catalog, BackgroundsInTheirOrder) {
    const std::vector<BackgroundConfig> expected = {
        {"Sea bed with Fish in BG", "assets/images/BG_1.jpg", {}},
        {"Sea bed with Seaweed", "assets/images/BG_2.jpg", {}},
        {"Waves", "assets/images/BG_3.jpg", {}},
        {"Shipwreck", "assets/images/BG_4.jpg", {}},
        {"Murky Water", "assets/images/BG_5.jpg", {}},
    };
    EXPECT_EQ(Catalog::backgrounds(), expected);
    // MUSIC is a C string, so STREQ compares the text; EXPECT_EQ would compare pointers.
    EXPECT_STREQ(Catalog::MUSIC, "assets/music/ocean.mp3");
}

TEST(Catalog, SixtyThreeObjectsFromAngelfishToBubblesRight) {
    const auto objects = Catalog::objects();
    // ASSERT ends the test here, so the fixed indexes 35 and 38 below are only read when all 63
    // entries exist.
    ASSERT_EQ(objects.size(), 63u);

    // The whole entry is compared, so every field not set here must hold ObjectConfig's default,
    // for example no loop count and no pick-up offsets.
    ObjectConfig angelfish;
    angelfish.name = "Angelfish";
    angelfish.assetPath = "";
    angelfish.iconPath = "assets/images/icon_angelfish.png";
    angelfish.soundPath = "assets/sounds/Angelfish.wav";
    angelfish.voPath = "assets/sounds/VO/angelFish.wav";
    angelfish.spriteSheetPath = "spritesheets/object_angelfish.xml";
    angelfish.flipped = true;
    EXPECT_EQ(objects.front(), angelfish);

    EXPECT_EQ(objects.back().name, "Bubbles Right");
    EXPECT_EQ(objects.back().spriteSheetPath, "spritesheets/object_bubblesR.xml");
    EXPECT_EQ(objects[35].name, "Anchor");
    EXPECT_EQ(objects[38].name, "Yellow Anemone");
    EXPECT_EQ(objects[38].spriteSheetPath, "spritesheets/object_anenomie.xml");
    EXPECT_EQ(objects[38].iconPath, "assets/images/icon_anenomie2.png");

    std::set<std::string> names;
    for (const auto& c : objects) names.insert(c.name);
    // Name uniqueness is what lets byName and the name-keyed maps in later tests find exactly one
    // entry per name.
    EXPECT_EQ(names.size(), 63u);
}

TEST(Catalog, ObjectsInStripOrder) {
    const std::string expected =
        "Angelfish|Anglerfish|Bannerfish|Baracuda|Blue Tang|Clownfish|Crab|Cuttlefish|"
        "Dolphin|Dolphin Calf|Electric Eel|Great White Shark|Grouper|Hammerhead Shark|"
        "Hermit Crab|Humpback Whale|Jellyfish|Lionfish|Lobster|Manta Ray|Octopus|Plaice|"
        "Prawn|Pufferfish|Sailfish|Sardines|Seahorse|Turtle|Sunfish|Yellow Tang|"
        "Mermaid 1|Mermaid 2|Mermaid 3|Crown|Treasure Chest|Anchor|Diver 1|Diver 2|"
        "Yellow Anemone|Pink Anemone|Rock 1|Rock 2|Sea Fan|Finger Coral|Star Coral|"
        "Torch Coral|Tree Coral|Seaweed 1|Seaweed 2|Seaweed 3|Seaweed 4|Blue Shell|"
        "Yellow Shell|Pink Shell|Red Starfish|Purple Starfish|Yellow Starfish|"
        "Green Sea Snail|Red Sea Snail|Yellow Sea Snail|Bubble|Bubbles Left|"
        "Bubbles Right";
    std::string names;
    // Joining with a separator puts the whole order in one string, so a failure shows where it
    // first departs; the empty check avoids a leading separator.
    for (const auto& c : Catalog::objects()) names += (names.empty() ? "" : "|") + c.name;
    EXPECT_EQ(names, expected);
}

TEST(Catalog, AnimatedAndStaticEntries) {
    const auto objects = Catalog::objects();
    int animated = 0;
    for (const auto& c : objects) {
        SCOPED_TRACE(c.name);
        if (c.isAnimated()) {
            ++animated;
            EXPECT_EQ(c.assetPath, "");
        } else {
            EXPECT_NE(c.assetPath, "");
            EXPECT_EQ(c.readSpriteSheetPath(), "");
        }
        // Every tile can be taken: it has an image or a sheet.
        EXPECT_TRUE(c.isAnimated() || !c.assetPath.empty());
        EXPECT_NE(c.voPath, "");
        EXPECT_NE(c.iconPath, "");
    }
    // 50 animated out of 63 leaves 13 static: the 3 entries with no sheet path plus the 10 whose
    // sheet path is present but empty, as the two checks below require.
    EXPECT_EQ(animated, 50);
    // Testing the optional itself finds entries where the key is absent, as opposed to present
    // with an empty value.
    EXPECT_EQ(namesWhere(objects, [](const ObjectConfig& c) { return !c.spriteSheetPath; }),
              (std::set<std::string>{"Anchor", "Star Coral", "Bubble"}));
    EXPECT_EQ(namesWhere(objects,
                         [](const ObjectConfig& c) {
                             return c.spriteSheetPath && c.spriteSheetPath->empty();
                         })
                  .size(),
              10u);
}

// These 14 entries have no sound, but the earlier test still requires each of them to have a
// voice-over.
TEST(Catalog, ObjectsWithoutSound) {
    EXPECT_EQ(
        namesWhere(Catalog::objects(), [](const ObjectConfig& c) { return c.soundPath.empty(); }),
        (std::set<std::string>{"Yellow Anemone", "Pink Anemone", "Sea Fan", "Finger Coral",
                               "Star Coral", "Torch Coral", "Tree Coral", "Seaweed 1", "Seaweed 2",
                               "Seaweed 3", "Seaweed 4", "Blue Shell", "Yellow Shell",
                               "Pink Shell"}));
}

TEST(Catalog, OptionalKeysOnlyWhereGiven) {
    const auto objects = Catalog::objects();
    std::map<std::string, bool> flipped;
    std::map<std::string, int> loops, offsetX, offsetY;
    // Only present keys go into the maps, so comparing whole maps also proves that every other
    // entry leaves these keys absent.
    for (const auto& c : objects) {
        if (c.flipped) flipped[c.name] = *c.flipped;
        if (c.numLoops) loops[c.name] = *c.numLoops;
        if (c.pickUpOffsetX) offsetX[c.name] = *c.pickUpOffsetX;
        if (c.pickUpOffsetY) offsetY[c.name] = *c.pickUpOffsetY;
        // EXPECT_FALSE on an optional checks that the key is absent, not that its value is false.
        EXPECT_FALSE(c.disableFlip) << c.name;
        EXPECT_FALSE(c.bringToFront) << c.name;
    }
    EXPECT_EQ(flipped, (std::map<std::string, bool>{{"Angelfish", true},
                                                    {"Anglerfish", true},
                                                    {"Blue Tang", true},
                                                    {"Great White Shark", true}}));
    EXPECT_EQ(loops, (std::map<std::string, int>{{"Dolphin", 4}, {"Diver 1", 2}, {"Diver 2", 2}}));
    EXPECT_EQ(offsetX, (std::map<std::string, int>{
                           {"Electric Eel", 30}, {"Prawn", 60}, {"Yellow Tang", 30}}));
    EXPECT_EQ(offsetY, (std::map<std::string, int>{{"Electric Eel", 40}, {"Yellow Tang", 45}}));
}

TEST(Catalog, SharedFiles) {
    const auto objects = Catalog::objects();
    auto vo = [&](const char* name) { return byName(objects, name).voPath; };
    auto sound = [&](const char* name) { return byName(objects, name).soundPath; };
    EXPECT_EQ(vo("Mermaid 1"), vo("Mermaid 2"));
    EXPECT_EQ(vo("Mermaid 1"), vo("Mermaid 3"));
    EXPECT_EQ(vo("Seaweed 1"), vo("Seaweed 4"));
    EXPECT_EQ(vo("Diver 1"), vo("Diver 2"));
    // The two divers share one voice-over but must keep separate sounds.
    EXPECT_NE(sound("Diver 1"), sound("Diver 2"));
    EXPECT_EQ(sound("Rock 1"), sound("Rock 2"));
    EXPECT_EQ(vo("Rock 1"), vo("Rock 2"));
    EXPECT_EQ(sound("Red Starfish"), sound("Yellow Starfish"));
    EXPECT_EQ(sound("Green Sea Snail"), sound("Yellow Sea Snail"));
    EXPECT_EQ(sound("Bubbles Left"), sound("Bubbles Right"));
    EXPECT_EQ(vo("Bubbles Left"), vo("Bubbles Right"));
}

TEST(Catalog, EveryPathIsAManifestIdOfTheRightType) {
    const auto types = manifestTypes();
    // The lambda's ASSERT only returns from the lambda, so one unknown id is reported with its
    // owner's name and the loops go on to check the remaining paths.
    auto expectType = [&](const std::string& id, std::set<AssetType> allowed,
                          const std::string& where) {
        auto it = types.find(id);
        ASSERT_NE(it, types.end()) << where << ": " << id;
        EXPECT_TRUE(allowed.contains(it->second)) << where << ": " << id;
    };
    for (const auto& b : Catalog::backgrounds())
        expectType(b.assetPath, {AssetType::Image}, b.name);
    expectType(Catalog::MUSIC, {AssetType::Music}, "music");
    for (const auto& c : Catalog::objects()) {
        if (!c.assetPath.empty()) expectType(c.assetPath, {AssetType::Image}, c.name);
        // The sheet path is dereferenced only under isAnimated, which the earlier tests tie to a
        // present, non-empty sheet path; sheet files are listed as text.
        if (c.isAnimated()) expectType(*c.spriteSheetPath, {AssetType::Text}, c.name);
        expectType(c.iconPath, {AssetType::Image}, c.name);
        if (!c.soundPath.empty()) expectType(c.soundPath, {AssetType::Sound}, c.name);
        expectType(c.voPath, {AssetType::Sound}, c.name);
    }
}

TEST(ObjectConfig, AbsentKeysReadAsTheirDefaults) {
    ObjectConfig bare;
    EXPECT_FALSE(bare.readFlipped());
    EXPECT_FALSE(bare.readDisableFlip());
    // Unlike the other flags, bringToFront reads as true when absent, and numLoops reads as 1.
    EXPECT_TRUE(bare.readBringToFront());
    EXPECT_EQ(bare.readNumLoops(), 1);
    EXPECT_EQ(bare.readPickUpOffsetX(), 0);
    EXPECT_EQ(bare.readPickUpOffsetY(), 0);
    EXPECT_FALSE(bare.isAnimated());

    ObjectConfig set;
    set.bringToFront = false;
    set.flipped = false;
    set.numLoops = 3;
    EXPECT_FALSE(set.readBringToFront());
    EXPECT_FALSE(set.readFlipped());
    EXPECT_EQ(set.readNumLoops(), 3);
    // Present but empty is kept apart from absent, and both are static.
    set.spriteSheetPath = "";
    EXPECT_NE(set, bare);
    EXPECT_FALSE(set.isAnimated());
}

}  // namespace
