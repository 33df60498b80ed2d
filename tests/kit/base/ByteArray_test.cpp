/*
 * Tests kit::ByteArray. readFile loads a whole file as bytes and gives null with one trace line
 * when the path cannot be read. readUTFBytes returns bytes from the start as a string. A sized
 * constructor gives a writable buffer. The file fixture makes a temporary folder per process and
 * sends trace lines to a vector, and undoes both in TearDown.
 */
#include "kit/base/ByteArray.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/base/Trace.h"

namespace {

namespace fs = std::filesystem;

class ByteArrayFile : public testing::Test {
  protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes running side by side from sharing
        // a folder.
        folder_ = fs::temp_directory_path() / ("bytearray-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        // The sink is reset to nullptr in TearDown so later traces do not write into a destroyed
        // fixture.
        kit::setTraceSink([this](const std::string& line) { traces_.push_back(line); });
    }
    void TearDown() override {
        kit::setTraceSink(nullptr);
        fs::remove_all(folder_);
    }
    std::string write(const std::string& name, const std::string& content) {
        const auto path = (folder_ / name).string();
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    fs::path folder_;
    std::vector<std::string> traces_;
};

TEST_F(ByteArrayFile, ReadsTheWholeFileAsBytes) {
    // The explicit length of 11 keeps the embedded NUL and the high byte. Building the string from
    // a C string alone would stop at the NUL after "head".
    const std::string content("head\0tail\xff\n", 11);
    const auto bytes = kit::ByteArray::readFile(write("data.bin", content));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->length(), content.size());
    EXPECT_EQ(bytes->readUTFBytes(bytes->length()), content);
    EXPECT_TRUE(traces_.empty());
}

TEST_F(ByteArrayFile, EmptyFileIsEmptyNotMissing) {
    const auto bytes = kit::ByteArray::readFile(write("empty.txt", ""));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->length(), 0u);
}

TEST_F(ByteArrayFile, UnreadablePathGivesNullAndOneTraceLineNamingIt) {
    // A missing file and a directory are both unreadable paths.
    for (const std::string& path : {(folder_ / "missing.xml").string(), folder_.string()}) {
        traces_.clear();
        EXPECT_EQ(kit::ByteArray::readFile(path), nullptr) << path;
        ASSERT_EQ(traces_.size(), 1u) << path;
        // The path appears in double quotes in the trace line.
        EXPECT_NE(traces_[0].find("\"" + path + "\""), std::string::npos) << traces_[0];
        // The line points at the caller, not at the kit.
        EXPECT_NE(traces_[0].find("ByteArray_test.cpp:"), std::string::npos) << traces_[0];
    }
}

TEST(ByteArray, ReadUTFBytesAlwaysReadsFromTheStartAndStopsAtTheEnd) {
    const std::string text = "h\xC3\xA9llo";  // UTF-8 kept as it is
    kit::ByteArray bytes(std::vector<std::uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(bytes.readUTFBytes(3), "h\xC3\xA9");
    // The same result twice shows that reading does not move a position forward.
    EXPECT_EQ(bytes.readUTFBytes(3), "h\xC3\xA9");
    // A count beyond the length stops at the end; a count of zero gives an empty string.
    EXPECT_EQ(bytes.readUTFBytes(100), text);
    EXPECT_EQ(bytes.readUTFBytes(0), "");
}

TEST(ByteArray, SizedBufferServesAsPixels) {
    // 2 * 3 * 4 = 24 bytes, room for 2 by 3 pixels at four bytes each. data() writes into the same
    // storage that bytes() reads.
    kit::ByteArray pixels(2 * 3 * 4);
    EXPECT_EQ(pixels.length(), 24u);
    pixels.data()[23] = 0xAB;
    EXPECT_EQ(pixels.bytes()[23], 0xAB);
}

}  // namespace
