/*
 * Tests kit::openWebLink, the service bridge PDLServiceCall, jsonQuote and Lib::getURL against a
 * recording opener set with setUrlOpenerForTesting. A refused link makes openWebLink throw
 * kit::Error, while the bridge returns false instead. Both write exactly one trace line for each
 * failure, and the opener is called only for accepted http and https links. The bridge accepts
 * only the exact open address; its parameters must be a JSON object whose only member is a string
 * named target. The bridge decodes that string's escapes, then passes the link through the same
 * check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/base/Error.h"
#include "kit/base/Trace.h"
#include "kit/net/Links.h"
#include "kit/stage/Lib.h"

namespace {

using namespace std::string_literals;

// The one address the bridge opens links for; the same path under the luna scheme is accepted as
// well.
const std::string kOpen = "palm://com.palm.applicationManager/open";

class LinksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Records each link it is given and returns openerSucceeds, so a test can make opening
        // fail.
        kit::setUrlOpenerForTesting([this](const std::string& url) {
            opened.push_back(url);
            return openerSucceeds;
        });
        kit::setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override {
        // Both hooks are reset so later tests do not call lambdas that captured this destroyed
        // fixture.
        kit::setUrlOpenerForTesting({});
        kit::setTraceSink({});
    }

    std::vector<std::string> opened;
    std::vector<std::string> traces;
    bool openerSucceeds = true;
};

TEST_F(LinksTest, OpensHttpAndHttpsAddressesAsGiven) {
    const std::vector<std::string> links = {
        "https://example.com/app?id=42&lang=en#top", "http://example.com",
        "HTTPS://EXAMPLE.COM/Path", "https://user@example.com:8443/a%20b", "https://[::1]:80/"};
    for (const auto& link : links) kit::openWebLink(link);
    // Links reach the opener exactly as given, keeping case, user info, port, percent escapes and
    // a bracketed host.
    EXPECT_EQ(opened, links);
    EXPECT_TRUE(traces.empty());
}

TEST_F(LinksTest, RefusesOtherSchemesAndMalformedAddresses) {
    // Refused cases: other schemes, spaces and control characters, quotes, raw non-ASCII bytes,
    // bad percent escapes, a missing or empty host, a leading space, no scheme, and an overlong
    // link.
    const std::vector<std::string> refused = {
        "",
        "javascript:alert(1)",
        "file:///etc/passwd",
        "ftp://example.com/file",
        "mailto:someone@example.com",
        "https://x y",
        "https://example.com/\nnext",
        "https://example.com/\0x"s,
        "https://example.com/\x7f",
        "https://example.com/\"quoted\"",
        "https://example.com/caf\xc3\xa9",
        "https://example.com/%zz",
        "https://example.com/%4",
        "https:example.com",
        "https://",
        "https:///path",
        "https://user@/path",
        " https://example.com",
        "httpx://example.com",
        "example.com",
        "https://example.com/" + std::string(9000, 'a'),
    };
    for (const auto& link : refused) {
        traces.clear();
        EXPECT_THROW(kit::openWebLink(link), kit::Error) << link;
        // Each refusal both throws and writes exactly one trace line.
        EXPECT_EQ(traces.size(), 1u) << link;
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(LinksTest, FailingOpenerRaisesTheKitError) {
    openerSucceeds = false;
    EXPECT_THROW(kit::openWebLink("https://example.com"), kit::Error);
    // The opener was called once; its failure is raised as kit::Error and traced once.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(traces.size(), 1u);
}

TEST_F(LinksTest, ServiceBridgeOpensTheTargetOfAnOpenCall) {
    EXPECT_TRUE(kit::PDLServiceCall(kOpen, "{\"target\": \"https://example.com/app/1\"}"));
    // Whitespace before the object and around the colon is accepted.
    EXPECT_TRUE(kit::PDLServiceCall("luna://com.palm.applicationManager/open",
                                    " \t\r\n{ \"target\" : \"http://example.com\" }\n"));
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://example.com/app/1", "http://example.com"}));
    EXPECT_TRUE(traces.empty());
}

TEST_F(LinksTest, ServiceBridgeDecodesStringEscapes) {
    // \u0026 is '&', \/ is '/', and the member name may be escaped too.
    EXPECT_TRUE(kit::PDLServiceCall(
        kOpen, R"({"t\u0061rget":"https:\/\/example.com\/a?x=1\u0026y=%F0%9F%90%9F"})"));
    ASSERT_EQ(opened.size(), 1u);
    // Escapes are decoded before the link check, so the opener gets plain characters.
    EXPECT_EQ(opened[0], "https://example.com/a?x=1&y=%F0%9F%90%9F");
}

TEST_F(LinksTest, ServiceBridgeJoinsSurrogatePairs) {
    // The decoded link is not ASCII, so it is refused as an address; its trace line shows it.
    EXPECT_FALSE(
        kit::PDLServiceCall(kOpen, R"({"target":"https://example.com/\ud83d\udc1f\u00e9"})"));
    ASSERT_EQ(traces.size(), 1u);
    // The trace line holds the decoded UTF-8 bytes, which shows the two escapes were joined into
    // one character.
    EXPECT_NE(traces[0].find("https://example.com/\xf0\x9f\x90\x9f\xc3\xa9"), std::string::npos)
        << traces[0];
}

TEST_F(LinksTest, ServiceBridgeRefusesOtherAddresses) {
    // The address must match exactly: another method, a trailing slash, an upper-case scheme,
    // another scheme, another service and the empty string are all refused.
    const std::vector<std::string> addresses = {
        "palm://com.palm.applicationManager/launch", "palm://com.palm.applicationManager/open/",
        "PALM://com.palm.applicationManager/open",   "https://com.palm.applicationManager/open",
        "palm://com.palm.systemservice/open",        ""};
    for (const auto& address : addresses) {
        traces.clear();
        EXPECT_FALSE(kit::PDLServiceCall(address, R"({"target":"https://example.com"})"))
            << address;
        EXPECT_EQ(traces.size(), 1u) << address;
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(LinksTest, ServiceBridgeRefusesMalformedParameters) {
    const std::vector<std::string> parameters = {
        "",
        "   ",
        R"("https://example.com")",
        R"(["https://example.com"])",
        "https://example.com",
        "{}",
        R"({"target":"https://example.com","other":1})",
        R"({"target":"https://example.com","target":"https://example.org"})",
        R"({"id":"https://example.com"})",
        R"({"Target":"https://example.com"})",
        R"({"target":5})",
        R"({"target":null})",
        R"({"target":["https://example.com"]})",
        R"({"target":{"url":"https://example.com"}})",
        R"({'target':'https://example.com'})",
        R"({target:"https://example.com"})",
        R"({"target" "https://example.com"})",
        R"({"target":"https://example.com")",
        R"({"target":"https://example.com)",
        R"({"target":"https://example.com"} x)",
        R"({"target":"https://example.com"}{})",
        R"({"target":"https://example.com",})",
        R"({"target":"https://exa\mple.com"})",
        R"({"target":"https://example.com/\x41"})",
        R"({"target":"https://example.com/\u12"})",
        R"({"target":"https://example.com/\u12G4"})",
        R"({"target":"https://example.com/\ud83d"})",
        R"({"target":"https://example.com/\ud83dx"})",
        R"({"target":"https://example.com/\ud83d\u0041"})",
        R"({"target":"https://example.com/\udc1f"})",
        "{\"target\":\"https://example.com/\ta\"}",
        "{\"target\":\"https://example.com/\xff\"}",
        "{\"target\":\"https://example.com/\xc0\xaf\"}",
        "{\"target\":\"https://example.com/\xed\xa0\x80\"}",
        "{\"target\":\"https://example.com\"}\0"s,
    };
    for (const auto& text : parameters) {
        traces.clear();
        EXPECT_FALSE(kit::PDLServiceCall(kOpen, text)) << text;
        EXPECT_EQ(traces.size(), 1u) << text;
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(LinksTest, ServiceBridgeRefusesTargetsThatAreNotWebLinksWithoutThrowing) {
    const std::vector<std::string> targets = {"javascript:alert(1)", "file:///etc/passwd",
                                              "ftp://example.com",   "",
                                              "https://x y",         "https://example.com/\0"s};
    for (const auto& target : targets) {
        traces.clear();
        // The target is built with jsonQuote, so the parameters are well-formed and only the link
        // check refuses them; the bridge returns false rather than throwing.
        EXPECT_FALSE(kit::PDLServiceCall(kOpen, "{\"target\":" + kit::jsonQuote(target) + "}"))
            << target;
        EXPECT_EQ(traces.size(), 1u) << target;
    }
    EXPECT_TRUE(opened.empty());

    // A failing opener also gives false and exactly one trace line.
    openerSucceeds = false;
    traces.clear();
    EXPECT_FALSE(kit::PDLServiceCall(kOpen, R"({"target":"https://example.com"})"));
    EXPECT_EQ(traces.size(), 1u);
}

TEST(JsonQuote, EscapesQuotesBackslashesAndControlCharacters) {
    EXPECT_EQ(kit::jsonQuote(""), "\"\"");
    EXPECT_EQ(kit::jsonQuote("https://example.com/a?b=1&c=2"), "\"https://example.com/a?b=1&c=2\"");
    EXPECT_EQ(kit::jsonQuote("say \"hi\" \\ bye"), R"("say \"hi\" \\ bye")");
    EXPECT_EQ(kit::jsonQuote("\b\f\n\r\t"), R"("\b\f\n\r\t")");
    EXPECT_EQ(kit::jsonQuote("\0\x01\x1f\x7f"s), R"("\u0000\u0001\u001f\u007f")");
    EXPECT_EQ(kit::jsonQuote("caf\xc3\xa9 \xf0\x9f\x90\x9f"), "\"caf\xc3\xa9 \xf0\x9f\x90\x9f\"");
    EXPECT_EQ(kit::jsonQuote("a\xff"
                             "b\xc3"),
              R"("a\ufffdb\ufffd")");
}

TEST_F(LinksTest, QuotedLinkReachesTheOpenerUnchanged) {
    const std::string link = "https://user@example.com:8080/a-b._~/c?d=[1]&e=$!'()*+,;=%20#f:g@h";
    // Every character in this link survives quoting, decoding and the link check unchanged.
    EXPECT_TRUE(kit::PDLServiceCall(kOpen, "{\"target\":" + kit::jsonQuote(link) + "}"));
    EXPECT_EQ(opened, (std::vector<std::string>{link}));
}

TEST_F(LinksTest, QuotedLinkCannotBreakOutOfItsString) {
    // Pasted in unquoted this would close the object early; quoted, it stays the target and is
    // refused as an address.
    const std::string link = "https://example.com/a\"},\"x\":\"y";
    EXPECT_FALSE(kit::PDLServiceCall(kOpen, "{\"target\":" + kit::jsonQuote(link) + "}"));
    ASSERT_EQ(traces.size(), 1u);
    // The whole string stays the target, and the trace gives the refusal reason "not allowed".
    EXPECT_NE(traces[0].find("not allowed"), std::string::npos) << traces[0];
    EXPECT_TRUE(opened.empty());
}

}  // namespace

TEST(LibGetURL, OpensThroughTheSameCheckedOpener) {
    std::vector<std::string> opened;
    kit::setUrlOpenerForTesting([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // A target argument such as "_blank" is accepted; the javascript link below is refused by the
    // same check that openWebLink uses.
    kit::Lib::getURL("https://example.org/app", "_blank");
    EXPECT_THROW(kit::Lib::getURL("javascript:alert(1)"), kit::Error);
    // The opener is reset before the final check, so a failed expectation does not leave the
    // recorder installed.
    kit::setUrlOpenerForTesting(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/app"}));
}
