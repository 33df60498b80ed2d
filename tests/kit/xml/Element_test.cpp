/*
 * Checks kit::xml's Element on documents from parseRoot: finding the root past prolog, comments
 * and doctype, listing child elements by name or in document order, reading attributes, and the
 * exact XmlError texts for a missing element or attribute. Standard entities are decoded while
 * declared ones are left as written, and an Element keeps its document alive after the root is
 * gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/xml/Document.h"
#include "kit/xml/XmlError.h"

namespace {

using kit::xml::Element;
using kit::xml::parseRoot;
using kit::xml::XmlError;

// Names of the elements in order, so a whole list compares in one assertion.
std::vector<std::string> namesOf(const std::vector<Element>& elements) {
    std::vector<std::string> names;
    for (const auto& e : elements) names.push_back(e.name());
    return names;
}

// Gives the text of the XmlError that read throws, or "no error"; any other exception passes
// through.
std::string errorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const XmlError& e) {
        return e.what();
    }
    return "no error";
}

TEST(XmlElement, RootIsTheFirstElementAfterPrologCommentsAndDoctype) {
    const auto root = parseRoot(
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- made by hand -->\n"
        "<!DOCTYPE sheet>\n<sheet path=\"fish.png\"/>\n<!-- after -->");
    EXPECT_EQ(root.name(), "sheet");
    EXPECT_EQ(root.att("path"), "fish.png");
}

TEST(XmlElement, ElementsPassOverTextCommentsAndCdataInDocumentOrder) {
    const auto root = parseRoot("<r> text <a/><!-- c --><b/><![CDATA[x]]><?pi?>\n<a/></r>");
    EXPECT_EQ(namesOf(root.elements()), (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_TRUE(parseRoot("<r>only text</r>").elements().empty());
}

TEST(XmlElement, NodeIsTheFirstOfItsNameAndNodesAreAllInOrder) {
    const auto root =
        parseRoot("<apps><app id=\"1\"/><other/><app id=\"2\"/><app id=\"3\"/></apps>");
    EXPECT_EQ(root.node("app").att("id"), "1");
    std::vector<std::string> ids;
    for (const auto& app : root.nodes("app")) ids.push_back(app.att("id"));
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(root.nodes("missing").empty());
}

TEST(XmlElement, MissingElementAndAttributeGiveExactTexts) {
    const auto root = parseRoot("<app name=\"x\"><status>1</status></app>");
    // Texts take the form "<element> is missing element <name>" or "<element> is missing attribute
    // <name>".
    EXPECT_EQ(errorOf([&] { root.node("icon"); }), "app is missing element icon");
    EXPECT_EQ(errorOf([&] { root.att("frameRate"); }), "app is missing attribute frameRate");
    // Attribute and element names are not interchangeable.
    EXPECT_EQ(errorOf([&] { root.att("status"); }), "app is missing attribute status");
    EXPECT_EQ(errorOf([&] { root.node("name"); }), "app is missing element name");
}

TEST(XmlElement, HasTellsAttributePresenceEvenWhenEmpty) {
    const auto root = parseRoot("<sticker url=\"\"/>");
    EXPECT_TRUE(root.has("url"));
    EXPECT_EQ(root.att("url"), "");
    EXPECT_FALSE(root.has("link"));
}

TEST(XmlElement, StandardEntitiesAreDecodedInAttributes) {
    const auto root = parseRoot("<link href=\"http://a.test/?x=1&amp;y=&quot;2&quot;&#38;z\"/>");
    EXPECT_EQ(root.att("href"), "http://a.test/?x=1&y=\"2\"&z");
}

TEST(XmlElement, DeclaredEntitiesAreNotExpanded) {
    // The doctype declares an internal and an external entity; neither is expanded in the
    // attribute or the content, so nothing is read from the SYSTEM path.
    const auto root = parseRoot(
        "<!DOCTYPE r [<!ENTITY e \"boom\"><!ENTITY ext SYSTEM \"file:///etc/passwd\">]>"
        "<r a=\"&e;\">&ext;</r>");
    EXPECT_EQ(root.att("a"), "&e;");
    EXPECT_EQ(root.innerData(), "&ext;");
}

TEST(XmlElement, ElementKeepsItsDocumentAlive) {
    Element child = parseRoot("<r><c k=\"v\">data</c></r>").node("c");
    // Only the element holds the document now.
    EXPECT_EQ(child.att("k"), "v");
    EXPECT_EQ(child.innerData(), "data");
}

}  // namespace
