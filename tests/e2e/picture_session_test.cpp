// A whole session with the program as built, in a real window on the X server named by DISPLAY
// (the test command runs a virtual one), driven by real X input: past the splash, into the
// picture, a fish from the strip turned round and dropped back on the strip, three still objects
// from the strip's far end, another background, three saves whose files must show what the
// window showed, clearing, home, the cross-promotion screen filled from a sample server on
// 127.0.0.1 and scrolled, back home, and closing the window.
//
// The program runs with sound on SDL's dummy driver, a temporary home whose pictures folder is
// set in its user-dirs.dirs, and KIT_LINK_RECORD in place of the desktop's URL opener. Every
// wait is on something the program shows or writes, with room for a slow machine. When the
// test fails, the screenshots of each step stay in e2e-artefacts/picture_session-<pid>/ of the
// build folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DesktopDriver.h"
#include "LocalHttpServer.h"
#include "support/FrameTraceFile.h"

namespace {

namespace fs = std::filesystem;
using e2e::Box;
using e2e::Image;

// Long enough for the sanitizer build on a loaded two-core machine.
constexpr int kLong = 90000;
constexpr int kMedium = 45000;

// The window's layout (1024 x 768).
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
const Box kWhole{0, 0, kWidth, kHeight};
const Box kStrip{0, 0, kWidth, 100};  // the catalog strip and its arrows
const Box kMenuButton{10, 668, 90, 90};
const Box kSceneButtons{829, 668, 185, 90};   // the foreground and background buttons
const Box kPictureBand{0, 100, kWidth, 568};  // the picture above the buttons' row
constexpr int kPlayX = 512, kPlayY = 677;
constexpr int kRightArrowX = 997, kRightArrowY = 37;
constexpr int kMenuX = 55, kMenuY = 713;
constexpr int kBackgroundButtonX = 969, kBackgroundButtonY = 713;
// The in-scene menu's panel (320 x 130) is centred; its buttons are 80 pixels square.
constexpr int kSaveX = 352 + 25 + 40, kClearX = 352 + 120 + 40, kHomeX = 352 + 215 + 40;
constexpr int kMenuRowY = 319 + 25 + 40;
constexpr int kStickerX = 75, kStickerY = 80;
constexpr int kPromoBackX = 92, kPromoBackY = 722;

// Tiles of the strip: at the start (the blue tang) and scrolled to its end (two shells and the
// bubble, which do not animate, so the saved picture can be compared with a screenshot).
constexpr int kTangTileX = 480, kTileY = 52;
constexpr int kYellowShellTileX = 125, kPinkShellTileX = 210, kBubbleTileX = 850;

std::string program() {
    return std::string(WAVELORN_RUNTIME_DIR) + "/wavelorn";
}

bool pictureArea(int x, int y) {
    return !kStrip.holds(x, y) && !kMenuButton.holds(x, y) && !kSceneButtons.holds(x, y);
}

// What a placed object shows: the pixels of the box that differ from the picture without it,
// cut down to their bounds.
struct Cutout {
    Box bounds;
    Image pixels;
    std::vector<bool> mask;
    long count = 0;
};
Cutout cutOut(const Image& shot, const Image& without, const Box& box) {
    Cutout c;
    int x0 = box.x + box.w, y0 = box.y + box.h, x1 = box.x - 1, y1 = box.y - 1;
    auto differs = [&](int x, int y) {
        const uint8_t* p = shot.at(x, y);
        const uint8_t* q = without.at(x, y);
        return std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])}) > 48;
    };
    for (int y = std::max(0, box.y); y < std::min(shot.height, box.y + box.h); ++y) {
        for (int x = std::max(0, box.x); x < std::min(shot.width, box.x + box.w); ++x) {
            if (!differs(x, y)) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    if (x1 < x0) return c;
    c.bounds = Box{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    c.pixels.width = c.bounds.w;
    c.pixels.height = c.bounds.h;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const uint8_t* p = shot.at(x, y);
            c.pixels.rgb.insert(c.pixels.rgb.end(), p, p + 3);
            c.mask.push_back(differs(x, y));
            c.count += c.mask.back() ? 1 : 0;
        }
    }
    return c;
}

// How unlike two cut-outs are, the first mirrored or not and laid over the second with their
// top-left corners dx, dy apart: the mean channel difference over the pixels either shows,
// 255 where only one does.
double unlikenessAt(const Cutout& a, const Cutout& b, bool mirrored, int dx, int dy) {
    const int w = std::max(a.bounds.w, b.bounds.w) + std::abs(dx);
    const int h = std::max(a.bounds.h, b.bounds.h) + std::abs(dy);
    auto shows = [](const Cutout& c, int x, int y) {
        return x >= 0 && y >= 0 && x < c.bounds.w && y < c.bounds.h &&
               c.mask[static_cast<size_t>(y) * c.bounds.w + x];
    };
    double total = 0;
    long n = 0;
    for (int y = std::min(0, dy); y < h; ++y) {
        for (int x = std::min(0, dx); x < w; ++x) {
            const int ay = y - dy;
            const int ax = mirrored ? a.bounds.w - 1 - (x - dx) : x - dx;
            const bool inA = shows(a, ax, ay);
            const bool inB = shows(b, x, y);
            if (!inA && !inB) continue;
            ++n;
            if (inA != inB) {
                total += 255;
                continue;
            }
            const uint8_t* p = a.pixels.at(ax, ay);
            const uint8_t* q = b.pixels.at(x, y);
            total += (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2])) / 3.0;
        }
    }
    return n ? total / double(n) : 255;
}

// The least unlikeness over small shifts: an animated object's frames move its outline a
// little.
double unlikeness(const Cutout& a, const Cutout& b, bool mirrored) {
    double least = 255;
    for (int dy = -8; dy <= 8; ++dy)
        for (int dx = -8; dx <= 8; ++dx)
            least = std::min(least, unlikenessAt(a, b, mirrored, dx, dy));
    return least;
}

// The share of the window in the splash's backdrop colour.
double splashShare(const Image& image) {
    long green = 0;
    for (size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
        const uint8_t* p = &image.rgb[i];
        if (std::abs(p[0] - 0x7D) < 8 && std::abs(p[1] - 0xB6) < 8 && std::abs(p[2] - 0x1B) < 8)
            ++green;
    }
    return image.empty() ? 1 : double(green) / double(image.width * image.height);
}

// The kit-clock times of the frames that repainted the whole window (a new screen), from the
// frame trace.
std::vector<double> wholeWindowFrames(const std::string& traceFile) {
    return testsupport::wholeStageFrameTimes(traceFile, kWidth * kHeight);
}

// Lines of standard error other than the frame trace.
std::vector<std::string> reports(const std::string& traceFile) {
    std::vector<std::string> lines;
    std::ifstream in(traceFile);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("kit-frame ", 0) != 0) lines.push_back(line);
    }
    return lines;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The saved pictures, by name.
std::vector<fs::path> savedPictures(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.rfind("Pictaro-", 0) == 0 &&
            entry.path().extension() == ".jpg")
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The sample data of the maker's server, served from this process; the documents name their
// pictures by full address, written for the port the samples script uses.
void serveSamples(nettest::LocalHttpServer& server, const fs::path& samples) {
    const std::string written = "http://127.0.0.1:8765/";
    const std::string actual = server.url("/");
    for (const auto& entry : fs::recursive_directory_iterator(samples)) {
        if (!entry.is_regular_file()) continue;
        std::string body = readFile(entry.path());
        if (entry.path().extension() == ".xml") {
            for (size_t at = body.find(written); at != std::string::npos;
                 at = body.find(written, at + actual.size()))
                body.replace(at, written.size(), actual);
        }
        server.route("/" + fs::relative(entry.path(), samples).generic_string(),
                     nettest::Reply{.body = body});
    }
}

class PictureSession : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
        if (!fs::exists(program())) GTEST_SKIP() << "the program is not built";
        if (e2e::run("command -v xdotool >/dev/null && command -v import >/dev/null && "
                     "command -v convert >/dev/null && echo found") != "found\n")
            GTEST_SKIP() << "xdotool and ImageMagick are needed (scripts/deps.sh installs them)";
        // The device's media folder, when it can be written, takes the saved pictures first.
        if (::access("/media/internal", W_OK) == 0)
            GTEST_SKIP() << "/media/internal can be written here and would take the pictures";

        artefacts =
            fs::path(WAVELORN_E2E_ARTEFACTS) / ("picture_session-" + std::to_string(::getpid()));
        fs::remove_all(artefacts);
        fs::create_directories(artefacts);
        work = fs::temp_directory_path() / ("wavelorn-e2e-" + std::to_string(::getpid()));
        fs::remove_all(work);
        pictures = work / "pictures";
        fs::create_directories(pictures);
        fs::create_directories(work / "home");
        fs::create_directories(work / "config");
        std::ofstream(work / "config" / "user-dirs.dirs")
            << "XDG_PICTURES_DIR=\"" << pictures.string() << "\"\n";
        links = work / "links.txt";
        trace = (artefacts / "stderr.txt").string();
    }

    void TearDown() override {
        if (!HasFailure()) {
            fs::remove_all(artefacts);
        } else if (!artefacts.empty()) {
            std::cerr << "Screenshots of each step and the program's output are in " << artefacts
                      << "\n";
        }
        if (!work.empty()) fs::remove_all(work);
    }

    // A screenshot kept as a step's artefact.
    void keep(const Image& image, const std::string& step) {
        std::cout << "[ step     ] " << step << " at "
                  << std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count()
                  << " s" << std::endl;
        e2e::writeImage(image,
                        (artefacts / (std::to_string(++steps) + "-" + step + ".png")).string());
    }
    Image keepShot(const e2e::Window& window, const std::string& step) {
        Image image = window.shot();
        keep(image, step);
        return image;
    }

    fs::path artefacts, work, pictures, links;
    std::string trace;
    int steps = 0;
    std::chrono::steady_clock::time_point begun = std::chrono::steady_clock::now();
};

TEST_F(PictureSession, MakesAPictureSavesItThreeTimesAndVisitsEveryScreen) {
    nettest::LocalHttpServer server;
    serveSamples(server, WAVELORN_PROMO_SAMPLES_DIR);

    // Killed on every way out of the test (before the server goes), if it was not closed.
    const auto app =
        std::make_unique<e2e::Program>(program(),
                                       std::map<std::string, std::string>{
                                           {"KIT_WINDOWED", "1"},
                                           {"KIT_FRAME_TRACE", "1"},
                                           {"KIT_TOUCH", "0"},
                                           {"SDL_AUDIODRIVER", "dummy"},
                                           {"SDL_VIDEODRIVER", ""},
                                           {"HOME", (work / "home").string()},
                                           {"XDG_CONFIG_HOME", (work / "config").string()},
                                           {"WAVELORN_DATA_SERVER", server.url("")},
                                           {"KIT_LINK_RECORD", links.string()},
                                       },
                                       (artefacts / "stdout.txt").string(), trace);
    ASSERT_TRUE(app->started());

    // --- The splash, then the home screen; the play button brings the picture.
    const e2e::Window window(e2e::Window::find("Pictaro Wavelorn", app->pid(), kLong));
    ASSERT_FALSE(window.id().empty()) << "the window never came";
    // The window as it was when the test failed, while the program still runs.
    struct OnFailure {
        std::function<void()> run;
        ~OnFailure() {
            if (::testing::Test::HasFailure()) run();
        }
    } shotAtFailure{[&] { keep(window.shot(), "at-failure"); }};
    // The home screen: no more of the splash's green. (When start-up takes longer than the
    // splash's three seconds, the first frame is already the home screen.)
    Image home;
    ASSERT_TRUE(e2e::waitFor(
        [&] {
            if (wholeWindowFrames(trace).empty()) return false;
            home = window.shot();
            return !home.empty() && splashShare(home) < 0.05;
        },
        kLong))
        << "the splash never ended";
    keep(home, "home");
    // The play button comes in with the home screen's entrance: pressed until the picture
    // comes (a new screen repaints the whole window).
    const size_t homeFrames = wholeWindowFrames(trace).size();
    const bool inScene = e2e::waitFor(
        [&] {
            window.click(kPlayX, kPlayY);
            return e2e::waitFor([&] { return wholeWindowFrames(trace).size() > homeFrames; }, 5000);
        },
        kLong, 0);
    ASSERT_TRUE(inScene) << "the play button never brought the picture";
    window.parkPointer();
    const Image scene = window.settled(kWhole, kMedium);
    ASSERT_FALSE(scene.empty()) << "the picture never stood still";
    keep(scene, "scene");

    // --- The blue tang, dragged leftwards from the strip, then back the other way: it turns
    // round. Each time it is compared at rest, once its put-down animation has played.
    const int tangY = 380;
    window.drag(kTangTileX, kTileY, 300, tangY);
    window.parkPointer();
    Image shot = window.settled(Box{300 - 250, tangY - 150, 500, 300}, kLong);
    ASSERT_FALSE(shot.empty()) << "the tang never came to rest";
    keep(shot, "tang-placed");
    const Cutout placed = cutOut(shot, scene, Box{300 - 250, tangY - 150, 500, 300});
    ASSERT_GT(placed.count, 2000) << "the tang is not on the picture";

    window.drag(300, tangY, 600, tangY);
    window.parkPointer();
    shot = window.settled(Box{600 - 250, tangY - 150, 500, 300}, kLong);
    ASSERT_FALSE(shot.empty()) << "the tang never came to rest";
    keep(shot, "tang-turned");
    const Cutout turned = cutOut(shot, scene, Box{600 - 250, tangY - 150, 500, 300});
    const double asBefore = unlikeness(placed, turned, false);
    const double mirrored = unlikeness(placed, turned, true);
    std::cout << "the turned tang against the placed one: " << asBefore << " as it was, "
              << mirrored << " mirrored\n";
    EXPECT_GT(turned.bounds.x, placed.bounds.x + 200) << "the tang did not follow the pointer";
    EXPECT_LT(mirrored, 0.5 * asBefore) << "the tang did not turn round";

    // Let go over the strip, it leaves the picture; the strip is as it was.
    window.drag(600, tangY, 600, kTileY);
    window.parkPointer();
    Image afterDrop;
    ASSERT_TRUE(e2e::waitFor(
        [&] {
            afterDrop = window.shot();
            return cutOut(afterDrop, scene, turned.bounds).count == 0;
        },
        kMedium))
        << "the tang dropped on the strip is still on the picture";
    afterDrop = window.settled(kWhole, kMedium);
    ASSERT_FALSE(afterDrop.empty());
    keep(afterDrop, "tang-dropped");
    const auto restored = e2e::compare(scene, afterDrop, [](int, int) { return true; });
    EXPECT_EQ(restored.largest, 0) << "the picture and strip differ from before the tang";

    // --- The strip's right arrow, held until the strip ends.
    window.moveTo(kRightArrowX, kRightArrowY);
    window.press();
    const Image stripEnd = window.settled(kStrip, kLong, 600);
    window.release();
    window.parkPointer();
    ASSERT_FALSE(stripEnd.empty()) << "the strip never stopped scrolling";
    keep(stripEnd, "strip-end");
    EXPECT_FALSE(e2e::sameIn(scene, stripEnd, kStrip)) << "the strip did not scroll";

    // --- Two shells and the bubble onto the picture.
    struct Placing {
        const char* name;
        int tileX, x, y;
    };
    const Placing placings[] = {{"yellow-shell", kYellowShellTileX, 220, 560},
                                {"pink-shell", kPinkShellTileX, 480, 600},
                                {"bubble", kBubbleTileX, 760, 300}};
    Image before = stripEnd;
    for (const Placing& p : placings) {
        window.drag(p.tileX, kTileY, p.x, p.y);
        window.parkPointer();
        const Image after = window.settled(kWhole, kMedium);
        ASSERT_FALSE(after.empty());
        keep(after, p.name);
        EXPECT_FALSE(e2e::sameIn(before, after, Box{p.x - 30, p.y - 30, 60, 60}))
            << p.name << " did not arrive on the picture";
        before = after;
    }
    const Image withObjects = before;

    // --- Another background.
    window.click(kBackgroundButtonX, kBackgroundButtonY);
    window.parkPointer();
    Image picture;
    ASSERT_TRUE(e2e::waitFor(
        [&] {
            picture = window.settled(kWhole, kMedium);
            return !picture.empty() && !e2e::sameIn(picture, withObjects, Box{0, 100, 200, 200});
        },
        kLong))
        << "the background did not change";
    keep(picture, "background");

    // --- The menu, and a save: a new 1024 x 768 JPEG that shows what the window shows.
    window.click(kMenuX, kMenuY);
    const Image menu = window.settled(kWhole, kMedium);
    ASSERT_FALSE(menu.empty());
    keep(menu, "menu");
    ASSERT_FALSE(e2e::sameIn(menu, picture, Box{352, 319, 320, 130})) << "the menu did not open";

    window.click(kSaveX, kMenuRowY);
    ASSERT_TRUE(e2e::waitFor([&] { return savedPictures(pictures).size() == 1; }, kLong))
        << "no picture was saved in " << pictures;
    const fs::path first = savedPictures(pictures).front();
    // Written to a temporary name first, so the file is whole once it has its name.
    const Image saved = e2e::readImage(first.string());
    ASSERT_FALSE(saved.empty()) << first << " cannot be read";
    EXPECT_EQ(saved.width, 1024);
    EXPECT_EQ(saved.height, 768);
    keep(saved, "saved");
    const auto match = e2e::compare(saved, picture, pictureArea);
    EXPECT_LT(match.meanPerChannel, 1.0);
    EXPECT_LE(match.percentile999, 16);
    std::cout << "saved picture against the window: mean " << match.meanPerChannel
              << " per channel, 99.9th percentile " << match.percentile999 << ", largest "
              << match.largest << " over " << match.pixels << " pixels\n";
    // The same measure tells the picture from the one before the background changed.
    EXPECT_GT(e2e::compare(saved, withObjects, pictureArea).meanPerChannel, 8);

    // --- Twice more, each as soon as the one before is written: three files, none replaced.
    const std::string firstBytes = readFile(first);
    for (size_t count : {2u, 3u}) {
        window.click(kSaveX, kMenuRowY);
        ASSERT_TRUE(e2e::waitFor([&] { return savedPictures(pictures).size() >= count; }, kLong))
            << "save " << count << " wrote nothing";
    }
    const std::vector<fs::path> all = savedPictures(pictures);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(readFile(first), firstBytes) << "the first picture was replaced";
    for (const fs::path& file : all) {
        const Image again = e2e::readImage(file.string());
        EXPECT_LT(e2e::compare(again, picture, pictureArea).meanPerChannel, 1.0) << file;
    }

    // --- Clear: the menu closes on the background alone.
    ASSERT_FALSE(window.settled(kWhole, kMedium).empty()) << "the saving panel never went";
    window.click(kClearX, kMenuRowY);
    window.parkPointer();
    Image cleared;
    ASSERT_TRUE(e2e::waitFor(
        [&] {
            cleared = window.settled(kWhole, kMedium);
            return !cleared.empty() && e2e::sameIn(cleared, picture, Box{0, 100, 200, 200});
        },
        kLong))
        << "the menu did not close";
    keep(cleared, "cleared");
    for (const Placing& p : placings) {
        EXPECT_FALSE(e2e::sameIn(cleared, picture, Box{p.x - 30, p.y - 30, 60, 60}))
            << p.name << " is still on the picture";
    }
    // Nothing else changed.
    const auto outsideObjects = [&](int x, int y) {
        for (const Placing& p : placings)
            if (Box{p.x - 130, p.y - 130, 260, 260}.holds(x, y)) return false;
        return true;
    };
    EXPECT_EQ(e2e::compare(cleared, picture, outsideObjects).largest, 0);

    // --- Home, through the menu.
    const size_t screensBefore = wholeWindowFrames(trace).size();
    window.click(kMenuX, kMenuY);
    ASSERT_FALSE(window.settled(kWhole, kMedium).empty());
    window.click(kHomeX, kMenuRowY);
    ASSERT_TRUE(
        e2e::waitFor([&] { return wholeWindowFrames(trace).size() > screensBefore; }, kLong))
        << "the home screen did not come";
    window.parkPointer();
    keepShot(window, "home-again");

    // --- The cross-promotion screen from the sticker, filled from the sample server.
    const size_t homeScreens = wholeWindowFrames(trace).size();
    const std::vector<std::string> icons = {
        "/pictaro/icons/kelpwick_live.png",   "/pictaro/icons/shellmara_live.png",
        "/pictaro/icons/drifton_live.png",    "/pictaro/icons/pebblurn_live.png",
        "/pictaro/icons/glimmerfin_live.png", "/pictaro/icons/nautivo_soon.png"};
    // One press: a second one would land on the screen's grid.
    window.click(kStickerX, kStickerY);
    const bool promo =
        e2e::waitFor([&] { return wholeWindowFrames(trace).size() > homeScreens; }, kLong);
    ASSERT_TRUE(promo) << "the sticker did not open the cross-promotion screen";
    ASSERT_TRUE(e2e::waitFor(
        [&] {
            return std::all_of(icons.begin(), icons.end(),
                               [&](const std::string& icon) { return server.requests(icon) > 0; });
        },
        kLong))
        << "the icons were not all asked for";
    window.parkPointer();
    const Image grid = window.settled(kWhole, kMedium);
    ASSERT_FALSE(grid.empty());
    keep(grid, "promo");
    EXPECT_EQ(server.requests("/pictaro/appData.xml"), 1);

    // Scrolled: the grid moves up (by at most its bounds), the footer stays; a drag that starts
    // on an icon opens nothing.
    window.drag(380, 400, 380, 180);
    window.parkPointer();
    const Image scrolled = window.settled(kWhole, kMedium);
    ASSERT_FALSE(scrolled.empty());
    keep(scrolled, "promo-scrolled");
    int bestShift = 0;
    double bestDifference = 1e9;
    for (int shift = 0; shift <= 250; shift += 2) {
        // Row y of the grid now shows at y - shift.
        double total = 0;
        long n = 0;
        for (int y = 300; y < 600; y += 3) {
            for (int x = 60; x < 700; x += 3) {
                const uint8_t* p = grid.at(x, y);
                const uint8_t* q = scrolled.at(x, y - shift);
                total += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
                ++n;
            }
        }
        if (total / n < bestDifference) {
            bestDifference = total / n;
            bestShift = shift;
        }
    }
    EXPECT_GE(bestShift, 60) << "the grid did not scroll";
    EXPECT_TRUE(e2e::sameIn(grid, scrolled, Box{0, 680, kWidth, 88})) << "the footer moved";
    EXPECT_FALSE(fs::exists(links)) << "a drag opened a link: " << readFile(links);

    // --- Back home, then the window is closed.
    const size_t promoScreens = wholeWindowFrames(trace).size();
    window.click(kPromoBackX, kPromoBackY);
    ASSERT_TRUE(e2e::waitFor([&] { return wholeWindowFrames(trace).size() > promoScreens; }, kLong))
        << "the back button did not bring the home screen";
    window.parkPointer();
    keepShot(window, "home-from-promo");

    ASSERT_TRUE(window.requestClose());
    std::string how;
    EXPECT_EQ(app->waitForExit(kLong, how), 0) << "the program " << how;
    EXPECT_FALSE(window.exists());
    EXPECT_EQ(readFile(artefacts / "stdout.txt"), "");
    for (const std::string& line : reports(trace)) ADD_FAILURE() << "reported: " << line;
}

}  // namespace
