/*
 * Tests the file output functions: writeNewFile, writeNewFileWithFreeName, NewFileWriter and
 * numberedFileName. A new file is made only under a name that is not taken and never replaces a
 * file. When the name is taken, the free-name variants insert "-N" before the last extension. A
 * NewFileWriter keeps its bytes in a hidden temporary file until commit. Failures carry the path
 * and the system error text and leave nothing in the folder. Each test works in its own TempFolder
 * and checks names() to prove that no stray or temporary file remains.
 */
#include "kit/io/FileOutput.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <span>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

using kit::io::numberedFileName;
using kit::io::writeNewFile;
using kit::io::writeNewFileWithFreeName;

// Copies the characters as bytes, without a terminator.
std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

using Names = std::vector<std::string>;

// On success the result holds the path actually written.
TEST(FileOutput, WritesTheBytesUnderTheNameAndLeavesNothingElse) {
    TempFolder folder;
    const auto result = writeNewFile(folder / "picture.jpg", bytesOf("jpeg bytes"));
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.value(), folder / "picture.jpg");
    EXPECT_EQ(readWholeFile(folder / "picture.jpg"), "jpeg bytes");
    EXPECT_EQ(folder.names(), Names{"picture.jpg"});
}

TEST(FileOutput, PiecesAreWrittenInOrderAsOneFile) {
    TempFolder folder;
    const auto head = bytesOf("jpeg "), body = bytesOf("bytes"), tail = bytesOf(" end");
    const std::vector<std::uint8_t> none;
    // Pieces are joined in array order and the empty ones add nothing: "jpeg " + "bytes" + " end"
    // gives "jpeg bytes end".
    const std::span<const std::uint8_t> pieces[] = {head, none, body, none, tail};
    const auto first = writeNewFileWithFreeName(folder / "p.jpg", pieces);
    const auto second = writeNewFileWithFreeName(folder / "p.jpg", pieces);
    ASSERT_TRUE(first.ok() && second.ok()) << first.error() << second.error();
    EXPECT_EQ(readWholeFile(first.value()), "jpeg bytes end");
    EXPECT_EQ(readWholeFile(second.value()), "jpeg bytes end");
    // The second write found p.jpg taken and got p-2.jpg.
    EXPECT_EQ(folder.names(), (Names{"p-2.jpg", "p.jpg"}));
}

// A file written in parts: what was written before a restart is gone, nothing is visible under
// the name before the commit, and a writer dropped without one leaves nothing.
TEST(FileOutput, FileWrittenInPartsAppearsWholeAtTheCommit) {
    TempFolder folder;
    {
        kit::io::NewFileWriter file(folder / "p.jpg");
        file.write(bytesOf("first try"));
        // Discards "first try", so only the bytes written after the restart are committed.
        file.restart();
        file.write(bytesOf("jpeg "));
        file.write(bytesOf("bytes"));
        EXPECT_EQ(folder.names().size(), 1u) << "only a hidden temporary file";
        EXPECT_NE(folder.names().front(), "p.jpg");
        // Picks a free name the way writeNewFileWithFreeName does; p.jpg is free here.
        const auto committed = file.commitWithFreeName();
        ASSERT_TRUE(committed.ok()) << committed.error();
        EXPECT_EQ(readWholeFile(committed.value()), "jpeg bytes");
    }
    {
        kit::io::NewFileWriter dropped(folder / "q.jpg");
        dropped.write(bytesOf("never named"));
    }
    // The writer dropped without a commit left neither q.jpg nor its temporary file.
    EXPECT_EQ(folder.names(), Names{"p.jpg"});
    kit::io::NewFileWriter nowhere(folder / "absent/r.jpg");
    nowhere.write(bytesOf("x"));
    // The missing folder is reported by commit, with the system's error text.
    const auto failed = nowhere.commit();
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.error().find("No such file or directory"), std::string::npos)
        << failed.error();
}

// A taken name fails with the path and the "File exists" text, and the old contents stay.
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

// Only the final ".jpg" counts as the extension, so "…e+12.jpg" becomes "…e+12-2.jpg" and then
// "…e+12-3.jpg".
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

// The longest legal name saves, and so does the next picture under it: the numbered name gives
// up the end of the stem rather than grow past the limit, without splitting a character.
TEST(FileOutput, TheLongestLegalNameSavesTwice) {
    TempFolder folder;
    // The file system's longest name, in bytes.
    const long nameMax = ::pathconf(folder.path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(nameMax, 16);
    // A stem of nameMax-6 bytes, a two-byte é and ".jpg" add up to exactly nameMax (for 255: 249 +
    // 2 + 4).
    const std::string stem(static_cast<size_t>(nameMax) - 6, 'p');
    const std::string longest = stem + "\xC3\xA9.jpg";  // ends in a two-byte character
    ASSERT_EQ(longest.size(), static_cast<size_t>(nameMax));

    const auto first = writeNewFileWithFreeName(folder / longest, bytesOf("first"));
    const auto second = writeNewFileWithFreeName(folder / longest, bytesOf("second"));
    ASSERT_TRUE(first.ok()) << first.error();
    ASSERT_TRUE(second.ok()) << second.error();
    EXPECT_EQ(first.value(), folder / longest);
    // "-2" adds two bytes, so the whole é is dropped: (nameMax-6) + "-2.jpg" is nameMax again,
    // with no half character left.
    EXPECT_EQ(second.value(), folder / (stem + "-2.jpg"));
    EXPECT_EQ(readWholeFile(second.value()), "second");
    EXPECT_EQ(folder.names().size(), 2u);
}

// Taken names are found by leaps, so a long run of them costs a few look-ups; what comes out is
// always a name that was free, the next number after a run without gaps.
TEST(FileOutput, FreeNamesAfterRunsOfTakenOnes) {
    struct Case {
        std::vector<int> taken;  // 1 is the name itself
        std::string expected;    // empty: any name that was free
    } cases[] = {
        {{1}, "a-2.jpg"},
        {{1, 2, 3, 4, 5, 6, 7, 8}, "a-9.jpg"},
        {{2, 3}, "a.jpg"},
        {{1, 2, 3, 5, 6, 7, 8, 9, 10}, ""},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::vector<std::string> before;
        for (int n : c.taken) {
            // 1 stands for the plain name; any other n is the numbered name, for example a-4.jpg.
            const std::string name = n == 1 ? "a.jpg" : numberedFileName("a.jpg", n);
            writeWholeFile(folder / name, "old");
            before.push_back(name);
        }
        const auto result = writeNewFileWithFreeName(folder / "a.jpg", bytesOf("new"));
        ASSERT_TRUE(result.ok()) << result.error();
        // Strips the folder path and the slash, leaving the bare name.
        const std::string name = result.value().substr(folder.path().string().size() + 1);
        if (!c.expected.empty()) {
            EXPECT_EQ(name, c.expected);
        }
        // With the gap at 4 the search may land on a-4.jpg or past a-10.jpg, so only freshness is
        // checked for that case; {2, 3} gives a.jpg because the name itself is free.
        EXPECT_EQ(std::count(before.begin(), before.end(), name), 0) << name;
        EXPECT_EQ(readWholeFile(result.value()), "new");
        for (const auto& old : before) EXPECT_EQ(readWholeFile(folder / old), "old") << old;
    }
    // A long run: far more names than any folder of pictures holds in one second.
    TempFolder folder;
    writeWholeFile(folder / "a.jpg", "old");
    for (int n = 2; n <= 300; ++n) writeWholeFile(folder / numberedFileName("a.jpg", n), "old");
    const auto result = writeNewFileWithFreeName(folder / "a.jpg", bytesOf("new"));
    ASSERT_TRUE(result.ok()) << result.error();
    // a.jpg and a-2 … a-300 taken, so the first free number is 301.
    EXPECT_EQ(result.value(), folder / "a-301.jpg");
}

TEST(FileOutput, NumberedNames) {
    EXPECT_EQ(numberedFileName("a.jpg", 2), "a-2.jpg");
    // Dots in folder names and in a leading-dot name are not taken as extensions; only the last
    // extension of a.tar.gz moves past the number.
    EXPECT_EQ(numberedFileName("/m/i/x-1.7e+12.jpg", 3), "/m/i/x-1.7e+12-3.jpg");
    EXPECT_EQ(numberedFileName("/m/v1.2/picture", 2), "/m/v1.2/picture-2");
    EXPECT_EQ(numberedFileName("/m/.hidden", 2), "/m/.hidden-2");
    EXPECT_EQ(numberedFileName("a.tar.gz", 10), "a.tar-10.gz");
}

TEST(FileOutput, MissingOrUnusableFolderIsReported) {
    TempFolder folder;
    writeWholeFile(folder / "plain-file", "");
    // Each path is unusable: a missing folder, a path through a plain file, a /proc directory, and
    // a folder path ending in a slash, which names no file.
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
    // Root is not bound by the permission bits, so the refusal could not be seen.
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
    // SIGXFSZ is ignored, so going past the size limit makes the write fail with "File too large"
    // instead of ending the process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // 4096 bytes, well under the 64 KiB written, so the write fails part of the way through.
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
    // A umask of 022 clears the group and other write bits, so 0644 is expected; the old mask is
    // restored before the checks.
    const mode_t old = ::umask(022);
    ASSERT_TRUE(writeNewFile(folder / "picture.jpg", bytesOf("x")).ok());
    ::umask(old);
    struct stat info {};
    ASSERT_EQ(::stat((folder / "picture.jpg").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

}  // namespace
