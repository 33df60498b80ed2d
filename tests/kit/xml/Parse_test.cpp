/*
 * Fixes how parseRoot fails: XmlError, a std::runtime_error whose text is "XML parse error: ", the
 * parser's message and the byte offset where it stopped. It also checks that a string_view is read
 * only up to its length.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/xml/Document.h"
#include "kit/xml/XmlError.h"

namespace {

using kit::xml::parseRoot;
using kit::xml::XmlError;

std::string parseError(const std::string& text) {
    try {
        parseRoot(text);
    } catch (const XmlError& e) {
        return e.what();
    }
    return "no error";
}

TEST(XmlParse, MalformedTextNamesTheProblemAndItsOffset) {
    EXPECT_EQ(parseError("<a><b></a>"), "XML parse error: Start-end tags mismatch at offset 8");
    EXPECT_EQ(parseError("<a x=1/>"),
              "XML parse error: Error parsing element attribute at offset 5");
}

TEST(XmlParse, TextWithoutAnyElementIsAParseError) {
    EXPECT_EQ(parseError(""), "XML parse error: No document element found at offset 0");
    // The offset is where the parser stopped looking: 10 is the end of "frame list", 23 the end of
    // the comment.
    EXPECT_EQ(parseError("frame list"), "XML parse error: No document element found at offset 10");
    EXPECT_EQ(parseError("<!-- only a comment -->"),
              "XML parse error: No document element found at offset 23");
}

TEST(XmlParse, ErrorIsARuntimeError) {
    EXPECT_THROW(parseRoot("<unclosed>"), std::runtime_error);
}

TEST(XmlParse, TextNeedNotEndInNul) {
    const std::string buffer = "<r>12</r><ignored";
    // substr(0, 9) is "<r>12</r>"; the unclosed rest would fail if it were read.
    EXPECT_EQ(parseRoot(std::string_view(buffer).substr(0, 9)).innerData(), "12");
}

}  // namespace
