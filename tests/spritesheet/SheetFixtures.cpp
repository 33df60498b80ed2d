/*
 * Builds the world and sample data that the sheet tests share. SheetWorld gives each instance its
 * own temporary asset root, empties the bitmap cache, settings and asset lookup, points the lookup
 * at that root and collects trace lines; its destructor undoes all of this and deletes the folder.
 * The strip helpers produce a ten-frame PNG and the matching entry list, so parsed frame i cuts
 * exactly patch i. description and behaviorElement build XML text, and parseSheet parses it
 * against the folder "spritesheets".
 */
#include "SheetFixtures.h"

#include <cairo.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>

#include "foundation/AppSettings.h"
#include "foundation/Assets.h"
#include "foundation/GraphicManager.h"
#include "kit/base/Trace.h"
#include "spritesheet/SpriteLoq.h"

namespace sheettest {

namespace {

void forgetEverything() {
    wavelorn::GraphicManager::getInstance()->empty();
    wavelorn::AppSettings::getInstance()->initialize();
    wavelorn::Assets::reset();
}

}  // namespace

SheetWorld::SheetWorld() : traces_(std::make_shared<std::vector<std::string>>()) {
    // The static counter keeps two worlds in one process apart, and the pid keeps concurrent test
    // processes apart.
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("sheet-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root_);
    // Singleton state is cleared before the new root is set, so nothing left by an earlier world
    // carries into this one.
    forgetEverything();
    wavelorn::Assets::setAssetRoot(root_.string());
    // The lambda holds its own copy of the shared_ptr, so the sink and traces() read and write the
    // same vector.
    kit::setTraceSink([lines = traces_](const std::string& line) { lines->push_back(line); });
}

SheetWorld::~SheetWorld() {
    // The sink is detached first, so traces emitted while state is torn down are no longer
    // collected into this world.
    kit::setTraceSink({});
    forgetEverything();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(root_, ignored);
}

void SheetWorld::writePng(const std::string& id, int width, int height,
                          const std::vector<Patch>& patches) {
    testsupport::writePatchedPng(root_ / id, width, height, patches);
}

// Example: frame 4 gives red 20*4+10 = 90, green 200-60 = 140 and blue 0x40, which is 0xFF5A8C40.
std::uint32_t stripColor(int frame) {
    return 0xFF000000u | static_cast<std::uint32_t>(20 * frame + 10) << 16 |
           static_cast<std::uint32_t>(200 - 15 * frame) << 8 | 0x40u;
}

// Example: frame 2 gives "8,0,4,5,2,0", which is x 8, y 0, width 4, height 5, then 2 and 0.
std::string stripEntry(int frame) {
    return std::to_string(4 * frame) + ",0,4," + std::to_string(3 + frame) + "," +
           std::to_string(frame) + ",0";
}

std::string stripEntries() {
    std::string entries;
    // The separator goes only between entries, because a trailing ";" would add an extra all-zero
    // frame.
    for (int i = 0; i < kStripFrames; ++i) entries += (i ? ";" : "") + stripEntry(i);
    return entries;
}

void writeStrip(SheetWorld& world) {
    std::vector<SheetWorld::Patch> patches;
    // The patches use the same x, width and height as stripEntry, so each cut frame is one solid
    // colour; the image is 40 by 13, one row taller than the tallest frame, which is 12 high.
    for (int i = 0; i < kStripFrames; ++i) patches.push_back({4 * i, 0, 4, 3 + i, stripColor(i)});
    world.writePng(kImageId, 4 * kStripFrames, 3 + kStripFrames, patches);
}

std::string behaviorElement(const std::string& name, const std::string& loop,
                            const std::string& frameRate, const std::string& referencePoint) {
    return "<behavior name=\"" + name + "\" loop=\"" + loop + "\" referencePoint=\"" +
           referencePoint + "\" frameRate=\"" + frameRate + "\">" + stripEntries() + "</behavior>";
}

std::string description(const std::string& behaviors) {
    // The root names only the bare file, and parsing with the folder "spritesheets" then names the
    // sheet kImageId.
    return "<?xml version=\"1.0\"?>\n<spritesheet path=\"" + kImageFile + "\">" + behaviors +
           "</spritesheet>";
}

std::shared_ptr<wavelorn::SpriteSheet> parseSheet(const std::string& text) {
    return wavelorn::SpriteLoq::parse(text, "spritesheets");
}

}  // namespace sheettest
