/*
 * The same three checks run once for each RenameMethod value. renameWithoutReplacing is expected
 * to return 0 when it moves a file to a free name, and an errno value otherwise. It never
 * overwrites a target that already exists.
 */
#include "kit/io/NoReplaceRename.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "TempFolder.h"

namespace {

using kit::io::RenameMethod;
using kit::io::renameWithoutReplacing;

class NoReplaceRename : public testing::TestWithParam<RenameMethod> {};

TEST_P(NoReplaceRename, MovesToAFreeName) {
    TempFolder folder;
    writeWholeFile(folder / ".temp", "picture");
    EXPECT_EQ(renameWithoutReplacing(folder / ".temp", folder / "picture.jpg", GetParam()), 0);
    EXPECT_EQ(readWholeFile(folder / "picture.jpg"), "picture");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"picture.jpg"});
}

TEST_P(NoReplaceRename, LeavesATakenNameAlone) {
    TempFolder folder;
    writeWholeFile(folder / ".temp", "new");
    writeWholeFile(folder / "picture.jpg", "old");
    // EEXIST is returned, and both the old target and the source keep their contents.
    EXPECT_EQ(renameWithoutReplacing(folder / ".temp", folder / "picture.jpg", GetParam()), EEXIST);
    EXPECT_EQ(readWholeFile(folder / "picture.jpg"), "old");
    EXPECT_EQ(readWholeFile(folder / ".temp"), "new");
}

TEST_P(NoReplaceRename, ReportsAMissingSource) {
    TempFolder folder;
    // ENOENT is returned, and no method leaves any file behind in the folder.
    EXPECT_EQ(renameWithoutReplacing(folder / ".gone", folder / "picture.jpg", GetParam()), ENOENT);
    EXPECT_TRUE(folder.names().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryMethod, NoReplaceRename,
                         testing::Values(RenameMethod::NoReplaceRename, RenameMethod::HardLink,
                                         RenameMethod::Reservation));

}  // namespace
