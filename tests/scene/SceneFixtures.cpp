/*
 * Sets up and tears down the scene tests and provides their helpers. SetUp makes a headless stage,
 * empties the app's singletons and caches, checks that the generated asset set is present, points
 * asset lookup at it and sends trace lines into the fixture's `traces`. TearDown shuts the stage
 * down before it drops the trace sink and resets again, so each test starts and ends with empty
 * caches. TempAssets swaps the asset root to a folder of its own for as long as it lives. The free
 * functions build catalog entries, render a holder into a picture and measure its opaque area.
 */
#include "SceneFixtures.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>

#include "foundation/AppSettings.h"
#include "foundation/Assets.h"
#include "foundation/Catalog.h"
#include "foundation/GraphicManager.h"
#include "foundation/SoundManager.h"
#include "kit/base/Random.h"
#include "kit/base/Trace.h"
#include "kit/stage/Lib.h"
#include "kit/stage/Multitouch.h"
#include "support/AudioTestFiles.h"

namespace scenetest {

namespace {

// Run by both SetUp and TearDown, so a test that fails midway still leaves empty managers,
// settings defaults and no asset cache for the next one.
void resetApp() {
    wavelorn::GraphicManager::getInstance()->empty();
    wavelorn::AppSettings::getInstance()->initialize();
    wavelorn::SoundManager::getInstance()->empty();
    wavelorn::Assets::reset();
    kit::Math::setRandomSource({});
}

}  // namespace

std::string generatedRoot() {
    // The folder path comes from the WAVELORN_RUNTIME_DIR macro, not from any runtime setting.
    return WAVELORN_RUNTIME_DIR;
}

void SceneTest::SetUp() {
    // The last argument 0 keeps an SDL_AUDIODRIVER already in the environment and sets the dummy
    // driver only when none is given.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Reads `touch` here, so a test must set it in its constructor or before calling this SetUp.
    kit::Multitouch::overrideForTesting(touch);
    kit::Lib::createHeadless();
    resetApp();
    // Checks one known generated file, so a missing or stale asset build fails here with the
    // folder named, not later as an odd image or sound error.
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(generatedRoot()) /
                                        "spritesheets/object_humpBackWhale.xml"))
        << "the generated asset set is missing from " << generatedRoot();
    wavelorn::Assets::setAssetRoot(generatedRoot());
    // The sink captures `this`; TearDown replaces it with an empty sink so no later line is
    // written into a fixture that no longer exists.
    kit::setTraceSink([this](const std::string& line) { traces.push_back(line); });
}

void SceneTest::TearDown() {
    // The stage shuts down while the sink is still set, so trace lines written during shutdown are
    // still collected.
    kit::Lib::shutdown();
    kit::setTraceSink({});
    resetApp();
}

void SceneTest::step(int frames) {
    kit::Lib::step(frames);
}

TempAssets::TempAssets() {
    // The process id keeps test processes running side by side apart. The static atomic counter
    // gives each TempAssets in one process its own folder, e.g. "scene-assets-<pid>-0", then "-1".
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("scene-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root_);
    // The cache is emptied before the root moves, so nothing loaded from the generated folder is
    // served for an id written here.
    wavelorn::Assets::reset();
    wavelorn::Assets::setAssetRoot(root_.string());
}

TempAssets::~TempAssets() {
    wavelorn::Assets::reset();
    wavelorn::Assets::setAssetRoot(generatedRoot());
    // Uses the error_code overload so a failed removal cannot throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void TempAssets::writePng(const std::string& id, int width, int height,
                          const std::vector<testsupport::Patch>& patches) {
    testsupport::writePatchedPng(root_ / id, width, height, patches);
}

void TempAssets::writeWav(const std::string& id, int milliseconds) {
    // Ids may name subfolders such as "assets/sounds/x.wav", so the parent folders are created
    // first.
    std::filesystem::create_directories((root_ / id).parent_path());
    audiotest::writeToneWav((root_ / id).string(), milliseconds);
}

void TempAssets::writeText(const std::string& id, const std::string& text) {
    std::filesystem::create_directories((root_ / id).parent_path());
    std::ofstream(root_ / id, std::ios::binary) << text;
}

void TempAssets::copyGenerated(const std::string& id) {
    std::filesystem::create_directories((root_ / id).parent_path());
    std::filesystem::copy_file(std::filesystem::path(generatedRoot()) / id, root_ / id,
                               std::filesystem::copy_options::overwrite_existing);
}

wavelorn::ObjectConfig catalogEntry(const std::string& name) {
    for (const auto& entry : wavelorn::Catalog::objects()) {
        if (entry.name == name) return entry;
    }
    // A non-fatal failure: the test goes on with a default-built entry, and later checks on it
    // report what went wrong.
    ADD_FAILURE() << "no catalog entry named " << name;
    return {};
}

wavelorn::ObjectConfig stillEntry(const std::string& imageId) {
    wavelorn::ObjectConfig c;
    c.name = "Test";
    c.assetPath = imageId;
    c.iconPath = "assets/images/icon_rock.png";
    c.soundPath = "assets/sounds/Rock_Splash.wav";
    c.voPath = "assets/sounds/VO/rock.wav";
    return c;
}

std::shared_ptr<kit::BitmapData> render(const kit::DisplayObjectContainer& holder, int width,
                                        int height) {
    // Starts fully transparent (0), so pixels no child draws keep alpha 0 and opaqueBox leaves
    // them out.
    auto picture = std::make_shared<kit::BitmapData>(width, height, true, 0);
    picture->draw(holder);
    return picture;
}

PixelBox opaqueBox(const kit::BitmapData& picture, int minAlpha) {
    // The box starts inverted, with left at the width, top at the height, and right and bottom at
    // 0, so the first counted pixel sets all four sides. A single pixel at (5, 7) gives {5, 7, 6,
    // 8}: one pixel wide and one high.
    PixelBox box{picture.width(), picture.height(), 0, 0};
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Counts only alpha strictly above minAlpha, so the default 0 counts any pixel that is
            // not fully clear.
            if (static_cast<int>(alphaOf(picture.getPixel32(x, y))) <= minAlpha) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    // With no pixel counted, right stays 0 and left stays at the width, so an empty default box is
    // returned, not the inverted one.
    if (box.right <= box.left) return {};
    return box;
}

}  // namespace scenetest
