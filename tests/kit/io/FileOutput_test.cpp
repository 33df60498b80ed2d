#include "kit/io/FileOutput.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

using kit::io::numberedFileName;
using kit::io::writeNewFile;
using kit::io::writeNewFileWithFreeName;

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

using Names = std::vector<std::string>;

TEST(FileOutput, WritesTheBytesUnderTheNameAndLeavesNothingElse) {
    TempFolder folder;
    const auto result = writeNewFile(folder / "picture.jpg", bytesOf("jpeg bytes"));
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.value(), folder / "picture.jpg");
    EXPECT_EQ(readWholeFile(folder / "picture.jpg"), "jpeg bytes");
    EXPECT_EQ(folder.names(), Names{"picture.jpg"});
}

TEST(FileOutput, NeverReplacesAnExistingFile) {
    TempFolder folder;
    writeWholeFile(folder / "picture.jpg", "the first picture");
    const auto result = writeNewFile(folder / "picture.jpg", bytesOf("the second picture"));
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find(folder / "picture.jpg"), std::string::npos) << result.error();
    EXPECT_NE(result.error().find("File exists"), std::string::npos) << result.error();
    EXPECT_EQ(readWholeFile(folder / "picture.jpg"), "the first picture");
    EXPECT_EQ(folder.names(), Names{"picture.jpg"});
}

TEST(FileOutput, TakenNamesGetTheNextNumberBeforeTheExtension) {
    TempFolder folder;
    writeWholeFile(folder / "Pictaro-sea-1.734192345e+12.jpg", "first");
    const auto second =
        writeNewFileWithFreeName(folder / "Pictaro-sea-1.734192345e+12.jpg", bytesOf("second"));
    const auto third =
        writeNewFileWithFreeName(folder / "Pictaro-sea-1.734192345e+12.jpg", bytesOf("third"));
    ASSERT_TRUE(second.ok() && third.ok());
    EXPECT_EQ(second.value(), folder / "Pictaro-sea-1.734192345e+12-2.jpg");
    EXPECT_EQ(third.value(), folder / "Pictaro-sea-1.734192345e+12-3.jpg");
    EXPECT_EQ(readWholeFile(folder / "Pictaro-sea-1.734192345e+12.jpg"), "first");
    EXPECT_EQ(readWholeFile(second.value()), "second");
    EXPECT_EQ(readWholeFile(third.value()), "third");
    EXPECT_EQ(folder.names().size(), 3u);
}

TEST(FileOutput, FreeNameTakesTheNameItselfWhenFree) {
    TempFolder folder;
    const auto result = writeNewFileWithFreeName(folder / "a.jpg", bytesOf("x"));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value(), folder / "a.jpg");
}

TEST(FileOutput, NumberedNames) {
    EXPECT_EQ(numberedFileName("a.jpg", 2), "a-2.jpg");
    EXPECT_EQ(numberedFileName("/m/i/x-1.7e+12.jpg", 3), "/m/i/x-1.7e+12-3.jpg");
    EXPECT_EQ(numberedFileName("/m/v1.2/picture", 2), "/m/v1.2/picture-2");
    EXPECT_EQ(numberedFileName("/m/.hidden", 2), "/m/.hidden-2");
    EXPECT_EQ(numberedFileName("a.tar.gz", 10), "a.tar-10.gz");
}

TEST(FileOutput, MissingOrUnusableFolderIsReported) {
    TempFolder folder;
    writeWholeFile(folder / "plain-file", "");
    for (const std::string& path :
         {folder / "missing/picture.jpg", folder / "plain-file/picture.jpg",
          std::string("/proc/self/picture.jpg"), folder.path().string() + "/"}) {
        const auto result = writeNewFileWithFreeName(path, bytesOf("x"));
        EXPECT_FALSE(result.ok()) << path;
        EXPECT_NE(result.error().find("cannot write \"" + path + "\""), std::string::npos)
            << result.error();
    }
    EXPECT_EQ(folder.names(), Names{"plain-file"});
}

TEST(FileOutput, FolderWithoutWritePermissionIsReported) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    TempFolder folder;
    ::chmod(folder.path().c_str(), 0555);
    EXPECT_FALSE(writeNewFile(folder / "picture.jpg", bytesOf("x")).ok());
    ::chmod(folder.path().c_str(), 0755);
    EXPECT_TRUE(folder.names().empty());
}

// A write that fails half-way (the disk fills up) must leave neither the picture nor the
// temporary file behind. A file size limit makes the write fail for root too.
TEST(FileOutput, WriteFailingHalfWayLeavesNoFile) {
    TempFolder folder;
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);

    const auto result = writeNewFileWithFreeName(folder / "picture.jpg",
                                                 std::vector<std::uint8_t>(64 * 1024, 0x5A));

    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("File too large"), std::string::npos) << result.error();
    EXPECT_TRUE(folder.names().empty()) << folder.names()[0];
}

TEST(FileOutput, NewFilesFollowTheUmask) {
    TempFolder folder;
    const mode_t old = ::umask(022);
    ASSERT_TRUE(writeNewFile(folder / "picture.jpg", bytesOf("x")).ok());
    ::umask(old);
    struct stat info {};
    ASSERT_EQ(::stat((folder / "picture.jpg").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

}  // namespace
