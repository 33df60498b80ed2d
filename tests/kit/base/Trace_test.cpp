#include "kit/base/Trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TraceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kit::setTraceSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { kit::setTraceSink(nullptr); }

    // The message part of the only line written.
    std::string message() const {
        EXPECT_EQ(lines.size(), 1u);
        if (lines.empty()) return {};
        const std::string& line = lines.back();
        const auto colon = line.find(": ");
        return colon == std::string::npos ? line : line.substr(colon + 2);
    }

    std::vector<std::string> lines;
};

TEST_F(TraceTest, NamesTheCallSiteFromTheProjectRoot) {
    const int line = __LINE__ + 1;
    kit::trace("here");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "tests/kit/base/Trace_test.cpp:" + std::to_string(line) + ": here");
}

// An address or document from outside with line breaks in it cannot forge a line of its own.
TEST_F(TraceTest, ControlCharactersAreEscaped) {
    kit::trace("download failed: http://a/\r\nTrace_test.cpp:1: forged\t\x1b[2J\x7F end");
    EXPECT_EQ(message(),
              "download failed: http://a/\\r\\nTrace_test.cpp:1: forged\\t\\x1b[2J\\x7f end");
}

TEST_F(TraceTest, LongMessagesAreCutOnACharacterBoundary) {
    const std::string huge = "x" + std::string(1 << 20, 'a');
    kit::trace(huge);
    const std::string cut = message();
    EXPECT_EQ(cut, "x" + std::string(1023, 'a') + "... (" + std::to_string((1 << 20) - 1023) +
                       " more bytes)");

    // Two-byte characters after one byte: the limit falls inside a character.
    lines.clear();
    std::string accents = "x";
    for (int i = 0; i < 600; ++i) accents += "\xC3\xA9";
    kit::trace(accents);
    EXPECT_EQ(message(), accents.substr(0, 1023) + "... (178 more bytes)");

    // Escapes count with their full length and are never split.
    lines.clear();
    kit::trace(std::string(1023, 'b') + "\n");
    EXPECT_EQ(message(), std::string(1023, 'b') + "... (1 more bytes)");

    lines.clear();
    kit::trace(std::string(1024, 'c'));
    EXPECT_EQ(message(), std::string(1024, 'c'));
}

}  // namespace
