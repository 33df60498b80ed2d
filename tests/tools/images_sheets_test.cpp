// Sprite-sheet descriptions must read in the sheet format (a root with `path`, behaviour elements
// with name, loop, referencePoint and frameRate, frame lists of six integers per entry) and every
// frame must lie inside its sheet image.

#include "foundation/manifest/AssetManifest.h"
#include "images_decode.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using images_test::decode;
using images_test::runtimeDir;
using wavelorn::AssetType;
using wavelorn::kAssetManifest;

namespace {
// Fields in the order parseFrame fills them: x, y, w, h, offsetX, offsetY.
struct Frame {
    int x, y, w, h, offsetX, offsetY;
};

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, sep)) parts.push_back(part);
    // getline drops a final empty field, so it is added back: "a;b;" gives "a", "b", "", and
    // parseFrame then rejects the empty entry instead of a trailing separator passing unseen;
    // empty text gives no parts.
    if (!text.empty() && text.back() == sep) parts.emplace_back();
    return parts;
}

// Six integers separated by ","; anything else is not a frame of this format.
bool parseFrame(const std::string& entry, Frame& f) {
    const auto parts = split(entry, ',');
    // "1,2,3,4,5" and "1,2,3,4,5,6,7" are both rejected here.
    if (parts.size() != 6) return false;
    int v[6];
    for (int i = 0; i < 6; ++i) {
        char* end = nullptr;
        v[i] = int(std::strtol(parts[std::size_t(i)].c_str(), &end, 10));
        // end at the start means an empty or non-numeric field; any character left after the
        // digits, as in "5px", also fails.
        if (end == parts[std::size_t(i)].c_str() || *end != '\0') return false;
    }
    f = {v[0], v[1], v[2], v[3], v[4], v[5]};
    return true;
}

struct Sheet {
    std::string id;  // the description's id
    std::string path;
    std::vector<std::pair<pugi::xml_node, std::vector<Frame>>> behaviours;
};

// Every Text entry becomes a test parameter, so each Text asset is read as a sheet description
// ending in a four-character extension.
std::vector<std::string> descriptionIds() {
    std::vector<std::string> ids;
    for (const auto& entry : kAssetManifest) {
        if (entry.type == AssetType::Text) ids.emplace_back(entry.id);
    }
    return ids;
}
}  // namespace

class SheetDescriptions : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so no test runs against a document that
        // did not load.
        const auto result = doc_.load_file((runtimeDir() / GetParam()).c_str());
        ASSERT_TRUE(result) << result.description();
        root_ = doc_.document_element();
        ASSERT_TRUE(root_);
    }

    // The behaviour element's whole content is one text (or CDATA) node.
    static std::string frameList(pugi::xml_node behaviour) {
        // EXPECT, not ASSERT, because ASSERT needs a void function; with no child, only is a null
        // node whose value is "", which splits to no entries for the caller's ASSERT_FALSE to
        // catch.
        const pugi::xml_node only = behaviour.first_child();
        EXPECT_TRUE(only && !only.next_sibling()) << behaviour.name() << " has not only data";
        EXPECT_TRUE(only.type() == pugi::node_pcdata || only.type() == pugi::node_cdata);
        return only.value();
    }

    pugi::xml_document doc_;
    pugi::xml_node root_;
};

TEST_P(SheetDescriptions, NameTheirOwnSheetImage) {
    // A missing path attribute reads as "", so the comparison fails. For "spritesheets/a.xml" the
    // path must be "a.png".
    const std::string path = root_.attribute("path").value();
    std::string expected = GetParam();
    expected.replace(expected.size() - 4, 4, ".png");
    EXPECT_EQ("spritesheets/" + path, expected);
    bool listed = false;
    for (const auto& entry : kAssetManifest) {
        listed |= entry.id == expected && entry.type == AssetType::Image;
    }
    EXPECT_TRUE(listed) << expected;
}

TEST_P(SheetDescriptions, FramesLieInsideTheSheetImage) {
    // The sheet is found through the description's own path attribute, not its id.
    const auto image = decode(runtimeDir() / "spritesheets" / root_.attribute("path").value());
    ASSERT_TRUE(image.has_value());
    int behaviours = 0;
    for (pugi::xml_node b : root_.children()) {
        // Text and comment nodes between behaviours are skipped.
        if (b.type() != pugi::node_element) continue;
        ++behaviours;
        for (const char* attribute : {"name", "loop", "referencePoint", "frameRate"}) {
            EXPECT_TRUE(b.attribute(attribute))
                << b.name() << " is missing attribute " << attribute;
        }
        const auto entries = split(frameList(b), ';');
        ASSERT_FALSE(entries.empty());
        for (const std::string& e : entries) {
            Frame f{};
            ASSERT_TRUE(parseFrame(e, f)) << "'" << e << "'";
            EXPECT_GT(f.w, 0) << e;
            EXPECT_GT(f.h, 0) << e;
            EXPECT_GE(f.x, 0) << e;
            EXPECT_GE(f.y, 0) << e;
            // A frame may end exactly at the edge: x 192 and w 64 on a 256-wide sheet passes.
            EXPECT_LE(f.x + f.w, image->width) << e;
            EXPECT_LE(f.y + f.h, image->height) << e;
        }
    }
    EXPECT_GT(behaviours, 0);
}

TEST_P(SheetDescriptions, ObjectsHaveARealIdleAnimationAndTheSplashItsOwn) {
    const bool splash = GetParam() == "spritesheets/splash.xml";
    const std::string wanted = splash ? "splash" : "ani1";
    pugi::xml_node found;
    for (pugi::xml_node b : root_.children()) {
        // If two behaviours share the name, the last one is used.
        if (wanted == b.attribute("name").value()) found = b;
    }
    ASSERT_TRUE(found) << "no behaviour " << wanted;
    const auto entries = split(frameList(found), ';');
    // as_int gives 0 for a missing frameRate; seconds then becomes infinite and fails the upper
    // bound.
    const int fps = found.attribute("frameRate").as_int();
    const auto image = decode(runtimeDir() / "spritesheets" / root_.attribute("path").value());
    ASSERT_TRUE(image.has_value());
    Frame first{};
    ASSERT_TRUE(parseFrame(entries.front(), first));
    if (splash) {
        // About three seconds, centred by the app in a 190 by 111 box.
        const double seconds = double(entries.size()) / fps;
        EXPECT_GE(seconds, 2.5);
        EXPECT_LE(seconds, 3.5);
        for (const std::string& e : entries) {
            Frame f{};
            ASSERT_TRUE(parseFrame(e, f));
            EXPECT_LE(f.offsetX + f.w, 190) << e;
            EXPECT_LE(f.offsetY + f.h, 111) << e;
        }
    } else {
        EXPECT_GE(entries.size(), 8u);
        EXPECT_LE(entries.size(), 16u);
        EXPECT_GE(fps, 12);
        EXPECT_LE(fps, 24);
        // It moves: not every entry is the same picture.
        bool changes = false;
        // Entries are compared as text, so equal rectangles with different offsets count as
        // movement.
        for (const std::string& e : entries) changes |= e != entries.front();
        EXPECT_TRUE(changes);
        // The creature at rest is frame 0, and it shows something.
        EXPECT_TRUE(images_test::paintsSomething(*image, first.x, first.y, first.w, first.h));
    }
}

INSTANTIATE_TEST_SUITE_P(AllSheets, SheetDescriptions, ::testing::ValuesIn(descriptionIds()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // gtest names allow only letters, digits and underscores:
                             // "spritesheets/my-sheet.xml" becomes "my_sheet".
                             std::string name = info.param.substr(info.param.rfind('/') + 1);
                             name = name.substr(0, name.size() - 4);
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });
