#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "support/PatchedPng.h"

#include "spritesheet/SpriteSheet.h"

namespace sheettest {

// The id of a sheet image that the asset manifest lists; fixtures write their own picture
// under it.
inline const std::string kImageId = "spritesheets/object_angelfish.png";
inline const std::string kImageFile = "object_angelfish.png";

// A fresh asset folder that the asset lookup reads from while it lives, with the bitmap cache,
// the settings and the trace sink starting empty. Trace lines are collected.
class SheetWorld {
  public:
    SheetWorld();
    ~SheetWorld();
    SheetWorld(const SheetWorld&) = delete;
    SheetWorld& operator=(const SheetWorld&) = delete;

    // A picture of the given size, transparent, with each rectangle painted in one ARGB colour.
    using Patch = testsupport::Patch;
    void writePng(const std::string& id, int width, int height, const std::vector<Patch>& patches);

    const std::vector<std::string>& traces() const { return *traces_; }

  private:
    std::filesystem::path root_;
    std::shared_ptr<std::vector<std::string>> traces_;
};

// A strip of ten frames, frame i being 4 pixels wide, 3 + i high, at x 4i, in colour i.
// Entry i is "4i,0,4,3+i,i,0".
constexpr int kStripFrames = 10;
std::uint32_t stripColor(int frame);
std::string stripEntry(int frame);
std::string stripEntries();  // all ten, separated by ";"
void writeStrip(SheetWorld& world);

// One behaviour element over the strip's ten entries.
std::string behaviorElement(const std::string& name, const std::string& loop,
                            const std::string& frameRate,
                            const std::string& referencePoint = "0,0");
// A description whose root names the strip image and holds the given behaviour elements.
std::string description(const std::string& behaviors);

// Parses a description against the fixture's folder ("spritesheets").
std::shared_ptr<wavelorn::SpriteSheet> parseSheet(const std::string& text);

}  // namespace sheettest
