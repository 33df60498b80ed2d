/*
 * Checks that parseSheetAsset finds a sheet description through the asset lookup under the
 * fixture's temporary asset root, and that each failure throws XmlError with a message starting
 * with the requested id. SetUp writes the strip image first, so a description that names it parses
 * into a full ten-frame sheet.
 */
#include "spritesheet/SheetAsset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "SheetFixtures.h"
#include "foundation/Assets.h"
#include "kit/xml/XmlError.h"

namespace {

using sheettest::description;
using sheettest::kImageId;
using wavelorn::parseSheetAsset;

// The id the tests write under the asset root and then pass to parseSheetAsset; one fault case
// sets it against an id that has no file at all.
const std::string kListed = "spritesheets/object_angelfish.xml";

class SheetAssetTest : public ::testing::Test {
  protected:
    void SetUp() override { sheettest::writeStrip(world); }

    static void writeDescription(const std::string& text) {
        // A plain ofstream creates no folders, so this relies on the spritesheets folder already
        // existing under the root once SetUp's writeStrip has put the PNG there; a failed write is
        // silent.
        std::ofstream(std::filesystem::path(wavelorn::Assets::assetRoot()) / kListed) << text;
    }

    sheettest::SheetWorld world;
};

TEST_F(SheetAssetTest, ReadsTheDescriptionThroughTheAssetLookup) {
    writeDescription(description(sheettest::behaviorElement("swim", "0", "24")));
    const auto sheet = parseSheetAsset(kListed);
    EXPECT_EQ(sheet->name, kImageId);
    EXPECT_EQ(sheet->totalFrames, sheettest::kStripFrames);
    EXPECT_TRUE(sheet->behaviors.contains("swim"));
}

// Whatever is wrong, the error names the description, so that its one trace line says which.
TEST_F(SheetAssetTest, EveryFaultNamesTheDescription) {
    struct Case {
        const char* what;
        std::string id;
        std::optional<std::string> text;  // none: no file
        std::string message;
    } cases[] = {
        {"not in the asset list", "spritesheets/object_nowhere.xml", std::nullopt,
         "spritesheets/object_nowhere.xml: no description text"},
        {"listed, no file", kListed, std::nullopt, kListed + ": no description text"},
        {"empty", kListed, "", kListed + ": XML parse error"},
        {"no element", kListed, "<?xml version=\"1.0\"?><!-- none -->",
         kListed + ": XML parse error"},
        {"malformed", kListed, "<sheet path=\"x.png\"><b>", kListed + ": XML parse error"},
        {"missing attribute", kListed, "<sheet/>", kListed + ": sheet is missing attribute path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the file before each case keeps an earlier case's text from leaking in, so a
        // case with no text really has no file.
        std::filesystem::remove(std::filesystem::path(wavelorn::Assets::assetRoot()) / kListed);
        if (c.text) writeDescription(*c.text);
        try {
            parseSheetAsset(c.id);
            ADD_FAILURE() << "no error";
        } catch (const kit::xml::XmlError& e) {
            // rfind with position 0 is a prefix test, so the parser may append detail after the
            // expected message and the case still passes.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

}  // namespace
