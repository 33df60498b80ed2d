#pragma once
#include <optional>
#include <string>

namespace wavelorn {

// One catalog entry. The five paths are always there (an empty sound or spoken name means
// none); the other keys may be absent, and an absent key is not the same as a present empty
// or false one, so they are optional. The read* helpers give each key's value with its default.
struct ObjectConfig {
    std::string name;
    // Static object: asset id of its image. Animated object: empty.
    std::string assetPath;
    // Asset id of the tile image in the catalog strip.
    std::string iconPath;
    // Played when the object is put down.
    std::string soundPath;
    // The spoken name, played when the object is taken from the strip.
    std::string voPath;
    // Animated object: asset id of its sprite-sheet description. Empty or absent: static.
    std::optional<std::string> spriteSheetPath;
    std::optional<bool> flipped;
    std::optional<bool> disableFlip;
    // Only a present false turns it off.
    std::optional<bool> bringToFront;
    std::optional<int> numLoops;
    std::optional<int> pickUpOffsetX;
    std::optional<int> pickUpOffsetY;

    bool isAnimated() const { return spriteSheetPath && !spriteSheetPath->empty(); }
    // The sheet's description, or empty for a static object.
    std::string readSpriteSheetPath() const { return spriteSheetPath.value_or(""); }
    bool readFlipped() const { return flipped.value_or(false); }
    bool readDisableFlip() const { return disableFlip.value_or(false); }
    bool readBringToFront() const { return bringToFront.value_or(true); }
    int readNumLoops() const { return numLoops.value_or(1); }
    int readPickUpOffsetX() const { return pickUpOffsetX.value_or(0); }
    int readPickUpOffsetY() const { return pickUpOffsetY.value_or(0); }

    bool operator==(const ObjectConfig&) const = default;
};

// One background or foreground picture: an image, or for an animated foreground a
// sprite-sheet description in its place.
struct BackgroundConfig {
    std::string name;
    std::string assetPath;
    std::optional<std::string> spriteSheetPath;

    std::string readSpriteSheetPath() const { return spriteSheetPath.value_or(""); }

    bool operator==(const BackgroundConfig&) const = default;
};

}  // namespace wavelorn
