// Saving the picture: what the file holds, its name, the "saving" panel around the save, and
// folders that cannot take the file.

#include <sys/mount.h>
#include <sys/stat.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SceneScreen.h"
#include "foundation/AppSettings.h"
#include "kit/base/Date.h"
#include "kit/display/BitmapData.h"
#include "kit/io/JpegWriter.h"
#include "kit/io/MediaFolder.h"
#include "kit/render/BitmapDraw.h"
#include "kit/stage/Lib.h"
#include "scene/Background.h"
#include "scene/PictureFile.h"
#include "support/ScopedVariable.h"

namespace {

namespace fs = std::filesystem;
using scenetest::seedImage;
using scenetest::stillEntry;
using scenetest::stripes;

// Two object images, seeded per test with one colour each so a saved pixel can be matched to the
// object under it.
const std::string kBlockImage = "assets/images/object_rock.png";
const std::string kTallImage = "assets/images/object_rock2.png";
constexpr const char* kCameraClick = "assets/sounds/cameraclick.wav";
// The fixed clock in seconds; the file names show it as milliseconds, 1734192345 * 1000 =
// 1734192345000, written "1.734192345e+12".
constexpr long long kSecond = 1734192345;

// A folder of its own for one test, possibly a small file system mounted on it; emptied and
// removed afterwards.
class Folder {
  public:
    // Same naming scheme as TempAssets: the process id plus a static atomic counter keep folders
    // apart across processes and within one.
    Folder() {
        static std::atomic<int> counter{0};
        path = fs::temp_directory_path() /
               ("scene-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(path);
    }
    ~Folder() {
        // A detached unmount comes first so the mounted file system's contents are not what gets
        // removed; the owner permissions are put back because the read-only case removed write
        // access, without which remove_all could not delete entries.
        if (mounted) ::umount2(path.c_str(), MNT_DETACH);
        std::error_code ignored;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // A tmpfs of `options` ("size=8k"), read-only when asked; false when the machine will not.
    bool mountSmall(const std::string& options, bool readOnly, std::string& why) {
        // MS_RDONLY gives a file system that refuses writes even to root.
        const unsigned long flags = readOnly ? MS_RDONLY : 0;
        if (::mount("tmpfs", path.c_str(), "tmpfs", flags, options.c_str()) != 0) {
            why = std::string("cannot mount a small file system here: ") + std::strerror(errno);
            return false;
        }
        mounted = true;
        return true;
    }

    // Every entry below the folder, hidden ones included.
    std::vector<std::string> everything() const {
        // Uses the error_code overload so a folder that cannot be read gives an empty list, not an
        // exception; the names are sorted so a listing compares the same every run.
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(path, ignored))
            names.push_back(fs::relative(entry.path(), path).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path path;
    bool mounted = false;
};

using testsupport::ScopedVariable;

// `subsampling` stays -1 and `width` 0 when the header cannot be read. `rgb` is left empty when
// the pixels cannot be decoded, which the tests check before they index it.
struct Decoded {
    int width = 0, height = 0, subsampling = -1;
    std::vector<unsigned char> rgb;
    // Packs the 3-byte RGB pixel into opaque ARGB so it compares directly with getPixel32. The row
    // stride is width * 3, matching the pitch 0 passed to tjDecompress2.
    std::uint32_t at(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return 0xFF000000u | (p[0] << 16) | (p[1] << 8) | p[2];
    }
};

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Decoded decode(const std::string& jpeg) {
    Decoded d;
    tjhandle h = tjInitDecompress();
    const auto* bytes = reinterpret_cast<const unsigned char*>(jpeg.data());
    int colorspace = 0;
    // The header is read first so the buffer can be sized to width * height * 3 before
    // decompressing.
    if (tjDecompressHeader3(h, bytes, jpeg.size(), &d.width, &d.height, &d.subsampling,
                            &colorspace) == 0) {
        d.rgb.resize(static_cast<std::size_t>(d.width) * d.height * 3);
        if (tjDecompress2(h, bytes, jpeg.size(), d.rgb.data(), d.width, 0, d.height, TJPF_RGB,
                          TJFLAG_ACCURATEDCT) != 0)
            d.rgb.clear();
    }
    tjDestroy(h);
    return d;
}

// The marker segments from the start of the file to the first scan.
struct Segment {
    int marker;
    std::string body;
};
// Walks marker segments after the two-byte start marker. Each length is big-endian and counts its
// own two bytes, so the body is length - 2. For example, at offset 2 the bytes FF E0 00 10 give
// marker 0xE0, a 14-byte body, and the next segment at offset 20. The walk stops on a byte that is
// not 0xFF, on a length that runs past the end, or after the scan header 0xDA.
std::vector<Segment> segmentsBeforeScan(const std::string& jpeg) {
    std::vector<Segment> segments;
    if (jpeg.size() < 4 || jpeg.compare(0, 2, "\xFF\xD8") != 0) return segments;
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xFF) {
        const int marker = static_cast<unsigned char>(jpeg[at + 1]);
        const std::size_t length = (static_cast<unsigned char>(jpeg[at + 2]) << 8) |
                                   static_cast<unsigned char>(jpeg[at + 3]);
        if (length < 2 || at + 2 + length > jpeg.size()) break;
        segments.push_back({marker, jpeg.substr(at + 4, length - 2)});
        if (marker == 0xDA) break;
        at += 2 + length;
    }
    return segments;
}

// Every colour channel within `tolerance`.
bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
    // Compares the blue, green and red bytes; the shift stops before 24, so alpha is never
    // compared.
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    }
    return true;
}

// Every test here saves into its own `device` folder, at the fixed time, under the app name "Sea";
// these three make up the expected file names.
class Saving : public scenetest::SceneScreenTest {
  protected:
    void SetUp() override {
        SceneScreenTest::SetUp();
        kit::io::setDeviceMediaFolder(device.path.string());
        kit::Date::setFixedNow(kSecond);
        wavelorn::AppSettings::getInstance()->appName = "Sea";
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp, before the base fixture tears the stage down.
        kit::Date::setFixedNow(std::nullopt);
        kit::io::setDeviceMediaFolder(std::nullopt);
        SceneScreenTest::TearDown();
    }

    void buildAndEnter() {
        seedImage(kBlockImage, stripes(100, 80, {0xFF2060A0}));
        seedImage(kTallImage, stripes(100, 200, {0xFFE02020}));
        build({stillEntry(kBlockImage), stillEntry(kTallImage)});
        enter();
    }
    // The save button pressed in the open menu, and the fades run out.
    void save() {
        // 22 frames cover the panel's fade-in of about 10 frames, the save, and the fade-out of
        // about 10 more, as the panel test below measures.
        tap(centreOf(*scene->saveButt));
        step(22);
    }
    // The suffix is for a second save within the same second, which gets "-2" before ".jpg".
    std::string expectedPath(const std::string& timeText, const std::string& suffix = "") const {
        return (device.path / ("Pictaro-Sea-" + timeText + suffix + ".jpg")).string();
    }

    Folder device;
};

// The milliseconds are written in the shortest scientific form: 1734192340000 loses its trailing
// zero and becomes "1.73419234e+12". An empty app name leaves two hyphens next to each other.
TEST(PictureFile, NameCarriesTheAppNameAndTheTime) {
    struct Case {
        const char* app;
        double ms;
        const char* name;
    };
    for (const Case c : {
             Case{"Sea", 1734192345000.0, "/media/internal/Pictaro-Sea-1.734192345e+12.jpg"},
             Case{"Sea", 1734192340000.0, "/media/internal/Pictaro-Sea-1.73419234e+12.jpg"},
             Case{"Wavelorn", 1700000000000.0, "/media/internal/Pictaro-Wavelorn-1.7e+12.jpg"},
             Case{"", 999999999000.0, "/media/internal/Pictaro--9.99999999e+11.jpg"},
         }) {
        EXPECT_EQ(wavelorn::pictureFileName(c.app, c.ms), c.name);
    }
}

// Each side is clamped on its own to 0..1024 wide and 0..768 high: 1280 x 600 gives 1024 x 600,
// and -5 x -5 gives 0 x 0.
TEST(PictureFile, SizeIsTheStageWithinTheDevice) {
    struct Case {
        int stageWidth, stageHeight, width, height;
    };
    for (const Case c :
         {Case{1024, 768, 1024, 768}, Case{800, 600, 800, 600}, Case{1280, 1024, 1024, 768},
          Case{1280, 600, 1024, 600}, Case{0, 768, 0, 768}, Case{-5, -5, 0, 0}}) {
        const auto size = wavelorn::pictureSize(c.stageWidth, c.stageHeight);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

// The picture is read where it is stored; a see-through part is saved as the colour it reads
// as (black where fully clear), the same file as its pixels read out would give.
TEST(PictureFile, SeeThroughPartsSaveAsTheirReadOutColour) {
    Folder device;
    kit::io::setDeviceMediaFolder(device.path.string());
    const int width = 96, height = 200;  // tall enough to be encoded in bands
    // Fully clear picture with an opaque band on rows 0..63 and a half-clear patch on x 0..47,
    // rows 80..179. So (10, 10) is opaque, (10, 120) is half clear, and (70, 120) lies outside
    // both and stays fully clear.
    kit::BitmapData picture(width, height, true, 0x00000000);
    const kit::BitmapData opaque(width, 64, true, 0xFF2060A0);
    const kit::BitmapData faint(width / 2, 100, true, 0x80E08020);
    picture.copyPixels(opaque, kit::Rectangle(0, 0, width, 64), kit::Point(0, 0));
    picture.copyPixels(faint, kit::Rectangle(0, 0, width / 2, 100), kit::Point(0, 80));

    const auto saved = wavelorn::writePictureFile("/media/internal/clear.jpg", picture);
    // Reset before any ASSERT so a failing check cannot leave the device folder pointing at a
    // folder that is then removed.
    kit::io::setDeviceMediaFolder(std::nullopt);
    ASSERT_TRUE(saved.ok()) << saved.error();
    // A reference encode of the read-out pixels at quality 100; the decoded files must match byte
    // for byte, so the save has to read the same pixels and use the same encoder settings.
    const auto readOut = kit::io::encodeJpeg(
        {width, height, 100.0, picture.getPixels(kit::Rectangle(0, 0, width, height))});
    ASSERT_TRUE(readOut.ok());
    const Decoded file = decode(readFile(saved.value()));
    const Decoded expected = decode(std::string(readOut.value().begin(), readOut.value().end()));
    ASSERT_EQ(file.width, width);
    ASSERT_EQ(file.height, height);
    EXPECT_EQ(file.subsampling, TJSAMP_444);
    EXPECT_EQ(file.rgb, expected.rgb);
    EXPECT_TRUE(near(file.at(70, 120), 0xFF000000, 4)) << "fully clear reads as black";
    EXPECT_TRUE(near(file.at(10, 120), 0xFFE08020, 6)) << "half clear keeps its colour";
    EXPECT_TRUE(near(file.at(10, 10), 0xFF2060A0, 6));
}

TEST_F(Saving, FileHoldsThePictureWithoutTheStripButtonsOrMenu) {
    buildAndEnter();
    // A background smaller than the stage leaves the rest of the picture uncovered.
    auto layer =
        std::dynamic_pointer_cast<wavelorn::Background>(scene->backgroundContainer->getChildAt(0));
    // A 600 x 400 background leaves the stage area to the right of x 600 and below y 400
    // uncovered, so (900, 700) must come out white while (100, 300) shows the background's green.
    layer->bmp->setBitmapData(stripes(600, 400, {0xFF10A040}));
    // Put down with its top over the strip.
    auto tall = put({300, 130}, 1);
    ASSERT_FALSE(tall->destroyed);
    const kit::Point overStrip = overPixel(*tall, 50, 10);
    ASSERT_LT(overStrip.y, 95);
    // The reference picture is composed before the menu opens, so it cannot hold the menu.
    const auto expected = scene->composePicture();

    openMenu();
    save();
    ASSERT_TRUE(scene->lastSave && scene->lastSave->ok()) << scene->lastSave->error();
    EXPECT_EQ(scene->lastSave->value(), expectedPath("1.734192345e+12"));
    const std::string jpeg = readFile(scene->lastSave->value());

    // Baseline JFIF with full-resolution colour.
    const std::vector<Segment> header = segmentsBeforeScan(jpeg);
    ASSERT_GE(header.size(), 2u);
    EXPECT_EQ(header.front().marker, 0xE0);
    // The first segment must be the JFIF APP0 block, whose body starts with "JFIF" and a zero
    // byte.
    EXPECT_EQ(header.front().body.substr(0, 5), std::string("JFIF\0", 5));
    auto hasMarker = [&](int marker) {
        return std::any_of(header.begin(), header.end(),
                           [&](const Segment& s) { return s.marker == marker; });
    };
    EXPECT_TRUE(hasMarker(0xC0)) << "baseline frame";
    // No other frame marker from this range may appear, so the file is a single baseline frame.
    for (int other : {0xC1, 0xC2, 0xC3}) EXPECT_FALSE(hasMarker(other));
    const Decoded file = decode(jpeg);
    ASSERT_EQ(file.width, 1024);
    ASSERT_EQ(file.height, 768);
    EXPECT_EQ(file.subsampling, TJSAMP_444);
    ASSERT_FALSE(file.rgb.empty());

    // The file is the composed picture, within the loss of quality 100.
    int worst = 0;
    // The largest per-channel difference over all 1024 x 768 pixels; quality 100 loss must stay
    // within 8.
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 1024; ++x) {
            const std::uint32_t a = file.at(x, y), b = expected->getPixel32(x, y);
            for (int shift = 0; shift < 24; shift += 8)
                worst =
                    std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        }
    }
    EXPECT_LE(worst, 8);

    // What the picture shows where the strip, the buttons and the menu are on the screen.
    EXPECT_TRUE(near(file.at(500, 50), 0xFF10A040, 6)) << "the strip is left out";
    EXPECT_TRUE(near(file.at(int(overStrip.x), int(overStrip.y)), 0xFFE02020, 6))
        << "the object stays as it stands, over the strip";
    const kit::Point menuButton = centreOf(*scene->menuButt);
    EXPECT_TRUE(near(file.at(int(menuButton.x), int(menuButton.y)), 0xFFFFFFFF, 4))
        << "no button, and white where no layer covers";
    EXPECT_TRUE(near(file.at(512, 384), expected->getPixel32(512, 384), 6)) << "no menu";
    EXPECT_TRUE(near(file.at(900, 700), 0xFFFFFFFF, 4));
    EXPECT_TRUE(near(file.at(100, 300), 0xFF10A040, 6));
}

// The largest difference of any colour channel between the file and the picture.
int worstDifference(const Decoded& file, const kit::BitmapData& picture) {
    int worst = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const std::uint32_t a = file.at(x, y), b = picture.getPixel32(x, y);
            for (int shift = 0; shift < 24; shift += 8)
                worst =
                    std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        }
    }
    return worst;
}

// The picture composed a band of rows at a time, as a save composes it while encoding, bands
// on several threads at once, is the picture composed whole.
TEST_F(Saving, PictureComposedInBandsIsThePictureComposedWhole) {
    buildAndEnter();
    put({300, 130}, 1);
    // A fractional position checks that banding gives the same pixels for objects not on whole
    // pixels.
    put({517.5, 402.25});
    const auto whole = scene->composePicture();
    const kit::Rectangle all(0, 0, whole->width(), whole->height());
    // Bands as a save makes them, larger ones, and ones that leave a short last band.
    for (int rows : {48, 96, 40}) {
        // Filled opaque black, so a row no band painted would differ from the whole picture.
        kit::BitmapData banded(whole->width(), whole->height(), true, 0xFF000000);
        {
            const auto drawing = scene->pictureDrawing(banded);
            ASSERT_TRUE(drawing->paintsOnAnyThread());
            std::atomic<int> next{0};
            std::vector<std::thread> threads;
            for (int t = 0; t < 3; ++t)
                threads.emplace_back([&] {
                    // The shared atomic counter hands out band numbers, so each band is painted by
                    // exactly one thread; min() trims the last band to the rows left.
                    for (int top = rows * next++; top < banded.height(); top = rows * next++)
                        drawing->paintRows(top, std::min(rows, banded.height() - top));
                });
            for (auto& thread : threads) thread.join();
        }
        // Exact equality: painting in bands on several threads must not change a single pixel.
        EXPECT_TRUE(banded.getPixels(all) == whole->getPixels(all)) << rows;
    }
}

// Each save holds the picture as it is then, however many came before it.
TEST_F(Saving, EverySaveHoldsThePictureAsItIsThen) {
    buildAndEnter();
    const auto tall = put({300, 400}, 1);
    openMenu();
    save();
    ASSERT_TRUE(scene->lastSave && scene->lastSave->ok()) << scene->lastSave->error();
    const std::string first = readFile(scene->lastSave->value());
    const auto before = scene->composePicture();
    tall->setX(tall->x() + 400);
    tall->setY(tall->y() + 100);
    const auto after = scene->composePicture();
    // A clock 5 seconds later gives the second save its own name.
    kit::Date::setFixedNow(kSecond + 5);
    save();
    ASSERT_TRUE(scene->lastSave && scene->lastSave->ok()) << scene->lastSave->error();
    const Decoded second = decode(readFile(scene->lastSave->value()));
    ASSERT_EQ(second.width, after->width());
    EXPECT_LE(worstDifference(second, *after), 8);
    // The move must show in the file, or the first check could pass with a stale picture.
    EXPECT_GT(worstDifference(second, *before), 8) << "the object moved";
    EXPECT_LE(worstDifference(decode(first), *before), 8);
}

TEST_F(Saving, PanelFadesInSavesFadesOutAndTheMenuStaysOpen) {
    buildAndEnter();
    openMenu();
    auto panel = scene->savingPanel();
    // Cleared first so lastEffect reports only what this press plays.
    forgetLastEffect();
    tap(centreOf(*scene->saveButt));
    EXPECT_EQ(lastEffect(), kCameraClick);
    EXPECT_TRUE(panel->visible());
    EXPECT_TRUE(panel->mouseEnabled()) << "the buttons beneath cannot start a second save";
    EXPECT_FALSE(panel->mouseChildren());
    // Pressed again while the panel fades in: the panel takes the press, nothing starts.
    forgetLastEffect();
    // The panel is now over the button and takes the press, so no click is played and no second
    // save is queued.
    tap(centreOf(*scene->saveButt));
    EXPECT_EQ(lastEffect(), "");
    // After 8 frames the panel is almost opaque but nothing has been saved; 2 frames later exactly
    // one save has run, at full alpha.
    step(8);
    EXPECT_EQ(scene->saves, 0);
    EXPECT_GT(panel->alpha(), 0.9);
    step(2);
    ASSERT_EQ(scene->saves, 1);
    EXPECT_EQ(scene->panelAlphaAtSave, 1) << "saved once fully shown";
    EXPECT_FALSE(panel->mouseEnabled());
    EXPECT_TRUE(panel->visible());
    // 10 more frames fade the panel out and hide it; the menu is left open and still takes
    // presses.
    step(10);
    EXPECT_FALSE(panel->visible());
    EXPECT_EQ(panel->alpha(), 0);
    EXPECT_TRUE(scene->inAppMenuContainer->visible());
    EXPECT_TRUE(scene->inAppMenuContainer->mouseChildren());
    EXPECT_EQ(scene->saves, 1);
}

// The first two saves fall in the same second, so the second gets "-2". The third is 5 seconds
// later, 1734192350000 ms, written "1.73419235e+12". In sorted order "-2.jpg" comes before ".jpg"
// because '-' sorts before '.'.
TEST_F(Saving, SavesNeverReplaceEachOther) {
    buildAndEnter();
    openMenu();
    save();
    save();
    kit::Date::setFixedNow(kSecond + 5);
    save();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(device.path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Pictaro-Sea-1.734192345e+12-2.jpg",
                                               "Pictaro-Sea-1.734192345e+12.jpg",
                                               "Pictaro-Sea-1.73419235e+12.jpg"}));
}

// A folder that cannot take the picture: nothing is left behind, one trace line says why, and
// the panel still goes away. On a desktop an unusable device folder falls back to the user's
// pictures folder, so each case makes that one unusable too.
enum class BadFolder { Missing, ReadOnly, Full };

class FailingFolder : public Saving, public ::testing::WithParamInterface<BadFolder> {};
// The name generator gives each case a readable test name; the final return covers a value outside
// the switch.
INSTANTIATE_TEST_SUITE_P(Folders, FailingFolder,
                         ::testing::Values(BadFolder::Missing, BadFolder::ReadOnly,
                                           BadFolder::Full),
                         [](const auto& info) {
                             switch (info.param) {
                                 case BadFolder::Missing:
                                     return "Missing";
                                 case BadFolder::ReadOnly:
                                     return "ReadOnly";
                                 case BadFolder::Full:
                                     return "Full";
                             }
                             return "";
                         });

TEST_P(FailingFolder, LeavesNothingAndSaysWhy) {
    Folder folder;
    fs::path target = folder.path;
    std::string why;
    switch (GetParam()) {
        case BadFolder::Missing:
            target = folder.path / "absent";
            break;
        case BadFolder::ReadOnly:
            // Permissions do not bind root: a read-only file system does.
            if (::geteuid() != 0) {
                fs::permissions(folder.path, fs::perms::owner_read | fs::perms::owner_exec);
            } else if (!folder.mountSmall("size=64k", true, why)) {
                GTEST_SKIP() << why;
            }
            break;
        case BadFolder::Full:
            // An 8 KB tmpfs is too small for the picture, so the write fails partway.
            if (!folder.mountSmall("size=8k", false, why)) GTEST_SKIP() << why;
            break;
    }
    // The pictures folder would be $HOME/Pictures: under a plain file, it cannot be made.
    Folder home;
    std::ofstream(home.path / "file") << "x";
    ScopedVariable homeVariable("HOME", (home.path / "file").string());
    ScopedVariable configVariable("XDG_CONFIG_HOME", std::nullopt);
    // Overrides the fixture's device folder with the unusable one for this case.
    kit::io::setDeviceMediaFolder(target.string());

    buildAndEnter();
    openMenu();
    // Counted just before the save, so exactly one new trace line must come from the failed save.
    const std::size_t tracesBefore = traces.size();
    save();
    ASSERT_TRUE(scene->lastSave);
    EXPECT_FALSE(scene->lastSave->ok());
    ASSERT_EQ(traces.size(), tracesBefore + 1);
    EXPECT_NE(traces.back().find("the picture was not saved: " + scene->lastSave->error()),
              std::string::npos)
        << traces.back();
    // Listed from the test's folder itself, so in the Missing case an "absent" folder created by
    // the save would also show up. The message operand left.front() is evaluated only when the
    // check fails, that is, when the list is not empty.
    const auto left = folder.everything();
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_FALSE(scene->savingPanel()->visible());
    EXPECT_TRUE(scene->inAppMenuContainer->visible()) << "the menu stays open";
}

TEST_F(Saving, DesktopWithoutTheDeviceFolderSavesInThePicturesFolder) {
    Folder home;
    // A fresh, empty home: the save has to create Pictures inside it.
    ScopedVariable homeVariable("HOME", home.path.string());
    ScopedVariable configVariable("XDG_CONFIG_HOME", std::nullopt);
    kit::io::setDeviceMediaFolder((device.path / "absent").string());
    buildAndEnter();
    openMenu();
    save();
    ASSERT_TRUE(scene->lastSave && scene->lastSave->ok()) << scene->lastSave->error();
    EXPECT_EQ(scene->lastSave->value(),
              (home.path / "Pictures" / "Pictaro-Sea-1.734192345e+12.jpg").string());
    EXPECT_TRUE(fs::exists(scene->lastSave->value()));
}

// The picture, the pixels read from it and the size given to the encoder are one rectangle:
// the stage's, within 1024 x 768.
TEST_F(Saving, EveryStageSizeSavesTheStageWithinTheDevice) {
    struct Case {
        int stageWidth, stageHeight, width, height;
    };
    // 800 x 600 fits inside 1024 x 768 and is saved as it is; 1280 x 1024 is clamped to 1024 x
    // 768.
    for (const Case c : {Case{800, 600, 800, 600}, Case{1280, 1024, 1024, 768}}) {
        SCOPED_TRACE(std::to_string(c.stageWidth) + "x" + std::to_string(c.stageHeight));
        kit::Lib::createHeadless(c.stageWidth, c.stageHeight);
        buildAndEnter();
        const auto block = put({300, 400});
        // The layers are drawn in the visible band's coordinates, whatever its width.
        const kit::Point onBlock = overPixel(*block, 50, 40);
        ASSERT_EQ(scene->getHighestStageObject(onBlock), block);
        const auto expected = scene->composePicture();
        EXPECT_EQ(expected->width(), c.width);
        EXPECT_EQ(expected->height(), c.height);
        openMenu();
        save();
        ASSERT_TRUE(scene->lastSave && scene->lastSave->ok()) << scene->lastSave->error();
        const Decoded file = decode(readFile(scene->lastSave->value()));
        EXPECT_EQ(file.width, c.width);
        EXPECT_EQ(file.height, c.height);
        ASSERT_FALSE(file.rgb.empty());
        // Checks a point inside the picture and its last pixel, so a picture cut short or shifted
        // would differ.
        for (const kit::Point p : {kit::Point(300, 400), kit::Point(c.width - 1, c.height - 1)})
            EXPECT_TRUE(
                near(file.at(int(p.x), int(p.y)), expected->getPixel32(int(p.x), int(p.y)), 8));
        EXPECT_TRUE(near(file.at(int(onBlock.x), int(onBlock.y)), 0xFF2060A0, 6))
            << "the object where the stage shows it";
        // The file is removed and the scene left and dropped, so the next stage size builds a new
        // scene on a new stage.
        fs::remove(scene->lastSave->value());
        leave();
        scene.reset();
    }
}

}  // namespace
