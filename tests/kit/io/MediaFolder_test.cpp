/*
 * These tests check how paths under /media/internal are mapped to a real folder. When a device
 * media folder has been set with setDeviceMediaFolder, that folder is used; otherwise the pictures
 * folder comes from user-dirs.dirs, and $HOME/Pictures is the fallback. The fixture points HOME at
 * a fresh temporary folder, clears XDG_CONFIG_HOME and names a device folder that is never
 * created, so every test starts on the desktop path. SavedVariable puts both variables back
 * afterwards. Tests write a user-dirs.dirs file and then call userPicturesFolder, mediaFolder or
 * mapMediaPath.
 */
#include "kit/io/MediaFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "TempFolder.h"

namespace {

using kit::io::mapMediaPath;
using kit::io::mediaFolder;
using kit::io::setDeviceMediaFolder;
using kit::io::userPicturesFolder;

// Keeps one environment variable as it was before the test.
class SavedVariable {
  public:
    // An unset variable is kept as an empty optional, so the destructor unsets it instead of
    // setting it to an empty string.
    explicit SavedVariable(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) value_ = value;
    }
    ~SavedVariable() {
        if (value_) {
            ::setenv(name_, value_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* name_;
    std::optional<std::string> value_;
};

// A desktop user with a fresh home folder and no device media folder.
class MediaFolderTest : public testing::Test {
  protected:
    void SetUp() override {
        ::setenv("HOME", home.path().c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        // This path inside the fresh home is never created, so mediaFolder has to fall back to the
        // user's pictures folder.
        setDeviceMediaFolder(home / "no-device-here");
    }
    // Clears the device folder so that it does not carry over into later tests.
    void TearDown() override { setDeviceMediaFolder(std::nullopt); }

    void writeUserDirs(const std::string& configFolder, const std::string& content) {
        std::filesystem::create_directories(configFolder);
        writeWholeFile(configFolder + "/user-dirs.dirs", content);
    }

    // These members are constructed before SetUp runs, so they capture the variables before the
    // fixture changes them.
    SavedVariable savedHome{"HOME"};
    SavedVariable savedConfig{"XDG_CONFIG_HOME"};
    TempFolder home;
};

TEST_F(MediaFolderTest, DeviceFolderIsUsedWhenItCanBeWritten) {
    TempFolder device;
    setDeviceMediaFolder(device.path().string());
    const auto folder = mediaFolder();
    ASSERT_TRUE(folder.ok()) << folder.error();
    // The folder is returned with a trailing slash.
    EXPECT_EQ(folder.value(), device.path().string() + "/");
    // Only the /media/internal prefix is replaced, and the file name keeps its dots and plus sign.
    EXPECT_EQ(mapMediaPath("/media/internal/Pictaro-sea-1.7e+12.jpg").value(),
              device.path().string() + "/Pictaro-sea-1.7e+12.jpg");
}

TEST_F(MediaFolderTest, WithoutDeviceFolderPicturesGoToHomePicturesCreatedOnDemand) {
    const auto folder = mediaFolder();
    ASSERT_TRUE(folder.ok()) << folder.error();
    EXPECT_EQ(folder.value(), home / "Pictures/");
    EXPECT_TRUE(std::filesystem::is_directory(home / "Pictures"));
    EXPECT_EQ(mapMediaPath("/media/internal/Pictaro-sea-1.734192345e+12.jpg").value(),
              home / "Pictures/Pictaro-sea-1.734192345e+12.jpg");
}

TEST_F(MediaFolderTest, OtherPathsAreNotMapped) {
    EXPECT_EQ(mapMediaPath("/tmp/x.jpg").value(), "/tmp/x.jpg");
    // The prefix must end at a path separator, so /media/internalx is left as it is.
    EXPECT_EQ(mapMediaPath("/media/internalx/x.jpg").value(), "/media/internalx/x.jpg");
}

TEST_F(MediaFolderTest, UserDirsSettingIsFollowed) {
    struct Case {
        std::string content;
        std::string expected;
    };
    // The cases cover the following: the last of several assignments wins, an escaped quote is
    // unescaped, and a bare $HOME gives home itself. A relative value, a commented line and an
    // empty file all fall back to $HOME/Pictures.
    const Case cases[] = {
        {"# written by "
         "xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/"
         "Bilder\"\n",
         home / "Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/shared pictures\"\n", "/srv/shared pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/One\"\nXDG_PICTURES_DIR=\"$HOME/Two\"\n", home / "Two"},
        {"  XDG_PICTURES_DIR=\"$HOME/Quote\\\"d\"\n", home / "Quote\"d"},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", home.path().string()},
        // Not absolute and not under $HOME: ignored, as are other keys and comments.
        {"XDG_PICTURES_DIR=\"relative/pics\"\n#XDG_PICTURES_DIR=\"$HOME/Commented\"\n",
         home / "Pictures"},
        {"", home / "Pictures"},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file, so earlier cases do not affect later ones.
        writeUserDirs(home / ".config", c.content);
        EXPECT_EQ(userPicturesFolder(), c.expected) << c.content;
    }
}

TEST_F(MediaFolderTest, XdgConfigHomeIsReadWhenAbsolute) {
    writeUserDirs(home / "elsewhere", "XDG_PICTURES_DIR=\"$HOME/FromXdg\"\n");
    writeUserDirs(home / ".config", "XDG_PICTURES_DIR=\"$HOME/FromDefault\"\n");
    ::setenv("XDG_CONFIG_HOME", (home / "elsewhere").c_str(), 1);
    EXPECT_EQ(userPicturesFolder(), home / "FromXdg");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ(userPicturesFolder(), home / "FromDefault");
}

TEST_F(MediaFolderTest, ConfiguredFolderIsCreatedWithItsParents) {
    writeUserDirs(home / ".config", "XDG_PICTURES_DIR=\"$HOME/media/pictures\"\n");
    const auto folder = mediaFolder();
    ASSERT_TRUE(folder.ok()) << folder.error();
    EXPECT_EQ(folder.value(), home / "media/pictures/");
    EXPECT_TRUE(std::filesystem::is_directory(home / "media/pictures"));
}

TEST_F(MediaFolderTest, PicturesFolderThatCannotBeMadeIsReported) {
    // A plain file stands where a parent folder should be, so creating the pictures folder fails.
    // The error must name that path, and mapMediaPath must fail as well.
    writeWholeFile(home / "not-a-folder", "");
    writeUserDirs(home / ".config", "XDG_PICTURES_DIR=\"$HOME/not-a-folder/Pictures\"\n");
    const auto folder = mediaFolder();
    ASSERT_FALSE(folder.ok());
    EXPECT_NE(folder.error().find(home / "not-a-folder/Pictures"), std::string::npos)
        << folder.error();
    EXPECT_FALSE(mapMediaPath("/media/internal/x.jpg").ok());
}

}  // namespace
