/*
 * Tests SpriteLoq::parse on description text. It covers how entries become shared frames, how
 * loop, frameRate and referencePoint are read, the exact fault messages, and that parsing caches
 * the source image without cutting frames. Each test starts from a fresh SheetWorld with the strip
 * image already written.
 */
#include "spritesheet/SpriteLoq.h"

#include <gtest/gtest.h>

#include <cmath>

#include "SheetFixtures.h"
#include "foundation/GraphicManager.h"
#include "kit/display/BitmapData.h"
#include "kit/xml/XmlError.h"

namespace {

using sheettest::description;
using sheettest::kImageFile;
using sheettest::kImageId;
using sheettest::parseSheet;
using sheettest::SheetWorld;
using wavelorn::SpriteLoq;
using wavelorn::SpriteSheet;
using wavelorn::SpriteSheetFrame;

// A behaviour element with the given attributes and content, written as given.
std::string element(const std::string& attributes, const std::string& content) {
    // The element name is arbitrary; the fault test shows that messages use whatever name the
    // element has.
    return "<b " + attributes + ">" + content + "</b>";
}

// The defaults give a valid behaviour. The order of attributes in the text does not matter, since
// the parser's checks follow its own reading order.
std::string attrs(const std::string& name = "a", const std::string& loop = "1",
                  const std::string& frameRate = "30", const std::string& referencePoint = "0,0") {
    return "name=\"" + name + "\" loop=\"" + loop + "\" referencePoint=\"" + referencePoint +
           "\" frameRate=\"" + frameRate + "\"";
}

// EXPECT rather than ASSERT, so a wrong count is reported but the first behaviour is still
// returned; nullptr only when there are none.
std::shared_ptr<wavelorn::BehaviorData> onlyBehavior(const SpriteSheet& sheet) {
    EXPECT_EQ(sheet.behaviors.size(), 1u);
    return sheet.behaviors.empty() ? nullptr : sheet.behaviors.begin()->second;
}

// The values come in the same order as the six fields of an entry's text.
void expectFrame(const SpriteSheetFrame& f, std::array<int, 6> v) {
    EXPECT_EQ(f.x, v[0]);
    EXPECT_EQ(f.y, v[1]);
    EXPECT_EQ(f.width, v[2]);
    EXPECT_EQ(f.height, v[3]);
    EXPECT_EQ(f.offsetX, v[4]);
    EXPECT_EQ(f.offsetY, v[5]);
}

class SpriteLoqTest : public ::testing::Test {
  protected:
    void SetUp() override { sheettest::writeStrip(world); }

    std::shared_ptr<SpriteSheet> parseOne(const std::string& attributes,
                                          const std::string& content) {
        return parseSheet(description(element(attributes, content)));
    }

    SheetWorld world;
};

TEST_F(SpriteLoqTest, EqualEntriesShareOneFrameAcrossBehaviours) {
    // The comment and loose text between the two behaviours are skipped. The second behaviour
    // repeats the first one's entry strings, so it looks up indices 1 and 0 instead of adding
    // frames.
    auto sheet = parseSheet(description(element(attrs("first"), "0,0,64,64,0,0;64,0,64,64,2,0") +
                                        "<!-- between -->\n text \n" +
                                        element(attrs("second"), "64,0,64,64,2,0;0,0,64,64,0,0")));
    ASSERT_EQ(sheet->totalFrames, 2);
    ASSERT_EQ(sheet->frames.size(), 2u);
    expectFrame(*sheet->frames[0], {0, 0, 64, 64, 0, 0});
    expectFrame(*sheet->frames[1], {64, 0, 64, 64, 2, 0});
    EXPECT_EQ(sheet->behaviors.at("first")->frames, (std::vector<int>{0, 1}));
    EXPECT_EQ(sheet->behaviors.at("second")->frames, (std::vector<int>{1, 0}));
}

TEST_F(SpriteLoqTest, FramesAreSharedByExactTextOnly) {
    // A repeat within a behaviour shares; a blank makes a different frame.
    auto sheet = parseOne(attrs(), "1,2,3,4,5,6;1,2,3,4,5,6; 1,2,3,4,5,6");
    // The third entry differs only by a leading space, yet it becomes a new frame 1 with the same
    // values.
    EXPECT_EQ(sheet->totalFrames, 2);
    EXPECT_EQ(onlyBehavior(*sheet)->frames, (std::vector<int>{0, 0, 1}));
    expectFrame(*sheet->frames[1], {1, 2, 3, 4, 5, 6});
}

TEST_F(SpriteLoqTest, TrailingSemicolonAddsAFrameOfZeros) {
    // Splitting on ";" leaves an empty last entry, which reads as all zeros and becomes frame 1.
    auto sheet = parseOne(attrs(), "4,0,4,4,0,0;");
    ASSERT_EQ(sheet->totalFrames, 2);
    expectFrame(*sheet->frames[1], {0, 0, 0, 0, 0, 0});
    EXPECT_EQ(onlyBehavior(*sheet)->frames, (std::vector<int>{0, 1}));
    // getFrame cuts by default, so even the 0 by 0 frame gets a BitmapData object, only one
    // without pixels.
    auto empty = sheet->getFrame(sheet->name, 1);
    ASSERT_TRUE(empty && empty->bitmapData);
    EXPECT_FALSE(empty->bitmapData->hasPixels());
}

// The cases show each field read as a leading integer: whitespace and a sign are skipped, 0x or 0X
// means hex, reading stops at the first non-digit ("5px" and "6.9" give 5 and 6), unreadable or
// missing fields give 0, and fields after the sixth are ignored.
TEST_F(SpriteLoqTest, FrameNumbersAreReadAsIntegers) {
    struct Case {
        const char* entry;
        std::array<int, 6> values;
    } cases[] = {
        {"0x10,0X1f,3,4,5,6", {16, 31, 3, 4, 5, 6}},
        {" 1,\n2,+3,-4,5px,6.9", {1, 2, 3, -4, 5, 6}},
        {"1,2,3", {1, 2, 3, 0, 0, 0}},
        {"a,b,,x1,0x,-", {0, 0, 0, 0, 0, 0}},
        {"1,2,3,4,5,6,7,8", {1, 2, 3, 4, 5, 6}},
        {" ", {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        auto sheet = parseOne(attrs(), c.entry);
        // Each case is a single entry, so it must make exactly one frame.
        ASSERT_EQ(sheet->totalFrames, 1);
        expectFrame(*sheet->frames[0], c.values);
    }
}

// Only the exact text "0" loops and only the exact text "-1" bounces; padded text, "00", "true",
// "1" and empty all play once.
TEST_F(SpriteLoqTest, LoopAttributeChoosesThePlayMode) {
    struct Case {
        const char* loop;
        bool loops, bounces;
    } cases[] = {
        {"0", true, false},   {"-1", false, true},   {"1", false, false}, {"true", false, false},
        {" 0", false, false}, {"-1 ", false, false}, {"", false, false},  {"00", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("loop=\"") + c.loop + "\"");
        auto behavior = onlyBehavior(*parseOne(attrs("a", c.loop), "0,0,1,1,0,0"));
        ASSERT_TRUE(behavior);
        EXPECT_EQ(behavior->loop, c.loops);
        EXPECT_EQ(behavior->bounce, c.bounces);
    }
}

// A leading integer is read, with the same sign and hex handling as entries; text without digits
// falls back to 30, while 0 and negative values are kept as they are.
TEST_F(SpriteLoqTest, FrameRateIsReadAsAnIntegerWith30WhenUnreadable) {
    struct Case {
        const char* text;
        int frameRate;
    } cases[] = {
        {"abc", 30}, {"24fps", 24}, {"0x10", 16}, {"-5", -5},
        {"", 30},    {" \n12", 12}, {"0", 0},     {"+0X1F", 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("frameRate=\"") + c.text + "\"");
        auto behavior = onlyBehavior(*parseOne(attrs("a", "1", c.text), "0,0,1,1,0,0"));
        ASSERT_TRUE(behavior);
        EXPECT_EQ(behavior->frameRate, c.frameRate);
    }
}

// The text splits at commas and each part is read as a leading double. An empty or unreadable part
// gives NaN and parts after the second are ignored, so "1e1, .5" gives 10 and 0.5, and "," gives
// NaN twice.
TEST_F(SpriteLoqTest, ReferencePointGivesTheOriginWithNaNForMissingParts) {
    const double nan = std::nan("");
    struct Case {
        const char* text;
        double x, y;
    } cases[] = {
        {"12.5", 12.5, nan},  {"3,-4", 3, -4},   {"", nan, nan},  {"abc,2", nan, 2},
        {"1e1, .5", 10, 0.5}, {"7px,8,9", 7, 8}, {",", nan, nan},
    };
    // NaN never compares equal, hence the helper.
    auto same = [](double actual, double expected) {
        return std::isnan(expected) ? std::isnan(actual) : actual == expected;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("referencePoint=\"") + c.text + "\"");
        auto behavior = onlyBehavior(*parseOne(attrs("a", "1", "30", c.text), "0,0,1,1,0,0"));
        ASSERT_TRUE(behavior);
        EXPECT_TRUE(same(behavior->originX, c.x)) << behavior->originX;
        EXPECT_TRUE(same(behavior->originY, c.y)) << behavior->originY;
    }
}

TEST_F(SpriteLoqTest, CdataAndEntitiesGiveTheFrameList) {
    // The whitespace around a single CDATA section does not count as extra data, unlike the
    // comment and element cases in the fault test.
    auto sheet = parseOne(attrs(), "\n  <![CDATA[1,2,3,4,5,6;7,8,9,10,11,12]]>\n");
    EXPECT_EQ(sheet->totalFrames, 2);
    expectFrame(*sheet->frames[1], {7, 8, 9, 10, 11, 12});
    // Entities in attribute values come back decoded.
    auto named = onlyBehavior(*parseOne(attrs("fish &amp; chips"), "0,0,1,1,0,0"));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->name, "fish & chips");
}

TEST_F(SpriteLoqTest, ALaterBehaviourOfTheSameNameReplacesTheEarlier) {
    // Both behaviours register frames, indices 0 and 1, but the second replaces the first in the
    // map under the same name.
    auto sheet = parseSheet(description(element(attrs("ani1", "0", "12"), "1,1,1,1,0,0") +
                                        element(attrs("ani1", "1", "24"), "2,2,2,2,0,0")));
    ASSERT_EQ(sheet->behaviors.size(), 1u);
    auto kept = sheet->behaviors.at("ani1");
    EXPECT_EQ(kept->frameRate, 24);
    EXPECT_EQ(kept->frames, (std::vector<int>{1}));
    // The replaced behaviour's frame stays in the sheet.
    EXPECT_EQ(sheet->totalFrames, 2);
}

TEST_F(SpriteLoqTest, EachBehaviourHasOneEmptyFrameDataEntryPerFrame) {
    // frameData holds one entry per listed frame, so 3 here, including the repeat, even though the
    // sheet has only 2 distinct frames.
    auto behavior = onlyBehavior(*parseOne(attrs(), "1,1,1,1,0,0;2,2,2,2,0,0;1,1,1,1,0,0"));
    ASSERT_TRUE(behavior);
    ASSERT_EQ(behavior->frameData.size(), 3u);
    for (const auto& entry : behavior->frameData) EXPECT_FALSE(entry.has_value());
}

TEST_F(SpriteLoqTest, RootWithoutBehavioursGivesAnEmptySheet) {
    // A root that names its image but holds only a comment parses; compare "<sheet/>" in the fault
    // test, which fails because it has no path.
    auto sheet = parseSheet(description("<!-- none -->"));
    EXPECT_EQ(sheet->totalFrames, 0);
    EXPECT_TRUE(sheet->frames.empty());
    EXPECT_TRUE(sheet->behaviors.empty());
}

TEST_F(SpriteLoqTest, SheetIsNamedByFolderAndPathAndHoldsTheCachedImage) {
    // The name joins the folder and the path. The image is the 40-pixel strip from SetUp, cached
    // under that name, with no alpha image, no frame cut and no trace written.
    auto sheet = parseSheet(description(element(attrs(), "0,0,4,3,0,0")));
    EXPECT_EQ(sheet->name, kImageId);
    ASSERT_TRUE(sheet->sourceImage);
    EXPECT_EQ(sheet->sourceImage->width(), 40);
    EXPECT_EQ(sheet->sourceImageAlpha, nullptr);
    auto* cache = wavelorn::GraphicManager::getInstance();
    ASSERT_TRUE(cache->spritesheetExists(kImageId));
    EXPECT_EQ(cache->loadGraphicCache.at(kImageId), sheet->sourceImage);
    // Nothing is cut yet.
    EXPECT_EQ(sheet->numCachedFrames, 0);
    EXPECT_TRUE(sheet->isNeeded);
    EXPECT_EQ(sheet->frames[0]->bitmapData, nullptr);
    EXPECT_FALSE(cache->spritesheetExists(kImageId + "_0"));
    EXPECT_TRUE(world.traces().empty());
}

TEST_F(SpriteLoqTest, WithoutAssetFolderTheNameStartsWithASlash) {
    // Called without the folder argument, the name still gets the "/" separator in front of the
    // path.
    auto sheet = SpriteLoq::parse(description(""));
    EXPECT_EQ(sheet->name, "/" + kImageFile);
}

TEST_F(SpriteLoqTest, AMissingSheetImageIsReportedAndTheSheetStillParses) {
    // The named image was never written, so the load fails with a trace line, but parsing
    // continues with a null sourceImage.
    auto sheet = SpriteLoq::parse(
        "<s path=\"object_anglerfish.png\">" + element(attrs(), "0,0,4,4,0,0") + "</s>",
        "spritesheets");
    EXPECT_EQ(sheet->sourceImage, nullptr);
    EXPECT_FALSE(world.traces().empty());
    // Cutting from no image gives a frame without pixels.
    auto frame = sheet->getFrame(sheet->name, 0);
    ASSERT_TRUE(frame && frame->bitmapData);
    EXPECT_FALSE(frame->bitmapData->hasPixels());
}

// The message of the first fault in reading order: each behaviour's content, then its
// attributes loop, referencePoint, name and frameRate, and the root's path last.
TEST_F(SpriteLoqTest, FaultsAreReportedWithTheReadersMessages) {
    // Each case breaks one rule, or breaks rules in a chosen order to show which fault wins.
    // "content before attributes" shows content is checked before any attribute, and "path last"
    // shows the children are read before the root's path.
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    } cases[] = {
        {"empty behaviour", description("<b " + attrs() + "/>"), "b does not have data"},
        {"element content", description(element(attrs(), "<f>1</f>")), "b does not have data"},
        {"comment content", description(element(attrs(), "<!--x-->")), "b does not have data"},
        {"text and element", description(element(attrs(), "1,1<f/>")), "b does not only have data"},
        {"text and comment", description(element(attrs(), "1,1<!--x-->2")),
         "b does not only have data"},
        {"two CDATA", description(element(attrs(), "<![CDATA[1]]><![CDATA[2]]>")),
         "b does not only have data"},
        {"content before attributes", description("<b/>"), "b does not have data"},
        {"loop first", description(element("frameRate=\"1\"", "1")), "b is missing attribute loop"},
        {"then referencePoint", description(element("loop=\"0\"", "1")),
         "b is missing attribute referencePoint"},
        {"then name", description(element("loop=\"0\" referencePoint=\"0,0\"", "1")),
         "b is missing attribute name"},
        {"then frameRate",
         description(element("loop=\"0\" referencePoint=\"0,0\" name=\"a\"", "1")),
         "b is missing attribute frameRate"},
        {"named by the element", description("<walk " + attrs() + "></walk>"),
         "walk does not have data"},
        {"path last", "<s>" + element(attrs(), "1") + "<c " + attrs() + "/></s>",
         "c does not have data"},
        {"missing path", "<sheet>" + element(attrs(), "1") + "</sheet>",
         "sheet is missing attribute path"},
        {"root without children", "<sheet/>", "sheet is missing attribute path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            parseSheet(c.text);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const kit::xml::XmlError& e) {
            // The whole message must match here, while the asset test checks only a prefix that
            // carries the id.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST_F(SpriteLoqTest, TextThatIsNoDocumentGivesAParseError) {
    // Empty, blank, comment-only, mismatched, plain-text and unterminated inputs all give a
    // message starting with "XML parse error".
    for (const std::string text : {"", "   ", "<!-- only a comment -->", "<a><b></a>",
                                   "no xml at all", "<a path=\"x.png\""}) {
        SCOPED_TRACE(text);
        try {
            parseSheet(text);
            ADD_FAILURE() << "no error";
        } catch (const kit::xml::XmlError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("XML parse error", 0), 0u) << e.what();
        }
    }
}

}  // namespace
