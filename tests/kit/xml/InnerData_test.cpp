/*
 * Table of innerData cases: each root either gives its data or throws XmlError with an exact text.
 * The cases fix the rule: one text run or one CDATA section, with blank text allowed around the
 * section, is the data; nothing, or only a comment, instruction or element, "does not have data";
 * and anything more, such as two sections or text beside a comment or element, "does not only have
 * data".
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kit/xml/Document.h"
#include "kit/xml/XmlError.h"

namespace {

using kit::xml::parseRoot;
using kit::xml::XmlError;

struct InnerDataCase {
    const char* xml;
    std::optional<std::string> data;  // nullopt: an error is expected
    // Compared only when data is nullopt.
    const char* error = "";
};

// Lets gtest print a failing case as its XML.
std::ostream& operator<<(std::ostream& out, const InnerDataCase& c) {
    return out << c.xml;
}

class InnerData : public testing::TestWithParam<InnerDataCase> {};

TEST_P(InnerData, GivesTheOnlyTextOrTheExactError) {
    const InnerDataCase& c = GetParam();
    // Every case parses; only innerData may throw.
    const auto frame = parseRoot(c.xml);
    if (c.data) {
        EXPECT_EQ(frame.innerData(), *c.data);
        return;
    }
    try {
        frame.innerData();
        // Reached only when innerData returned for a case that expects an error.
        FAIL() << "no error";
    } catch (const XmlError& e) {
        EXPECT_STREQ(e.what(), c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InnerData,
    testing::Values(
        InnerDataCase{"<walk>0,0,64,64,0,0;</walk>", "0,0,64,64,0,0;"},
        // Whitespace-only text is data: an empty frame list, not a missing one.
        InnerDataCase{"<walk> </walk>", " "}, InnerDataCase{"<walk>\n\t </walk>", "\n\t "},
        InnerDataCase{"<walk><![CDATA[1,2]]></walk>", "1,2"},
        InnerDataCase{"<walk><![CDATA[]]></walk>", ""},
        // Blank text around one CDATA section is layout.
        InnerDataCase{"<walk>\n  <![CDATA[1,2;3]]>\n</walk>", "1,2;3"},
        InnerDataCase{"<walk> <![CDATA[a]]></walk>", "a"},
        InnerDataCase{"<walk><![CDATA[a]]>\t</walk>", "a"},
        InnerDataCase{"<walk>&lt;a&amp;b&gt;&#65;&#x42;&quot;&apos;</walk>", "<a&b>AB\"'"},
        InnerDataCase{"<walk/>", std::nullopt, "walk does not have data"},
        InnerDataCase{"<walk></walk>", std::nullopt, "walk does not have data"},
        InnerDataCase{"<walk><frame/></walk>", std::nullopt, "walk does not have data"},
        InnerDataCase{"<walk><!-- later --></walk>", std::nullopt, "walk does not have data"},
        InnerDataCase{"<walk><?note x?></walk>", std::nullopt, "walk does not have data"},
        InnerDataCase{"<walk>1,2<![CDATA[3]]></walk>", std::nullopt,
                      "walk does not only have data"},
        InnerDataCase{"<walk><![CDATA[1]]><![CDATA[2]]></walk>", std::nullopt,
                      "walk does not only have data"},
        InnerDataCase{"<walk> <![CDATA[1]]> <!-- c --> </walk>", std::nullopt,
                      "walk does not only have data"},
        InnerDataCase{"<walk>1,2<!-- c --></walk>", std::nullopt, "walk does not only have data"},
        InnerDataCase{"<walk>1,2<frame/></walk>", std::nullopt, "walk does not only have data"},
        // Only CDATA may have blank text around it, not an element.
        InnerDataCase{"<walk> <frame/> </walk>", std::nullopt, "walk does not only have data"}));

}  // namespace
