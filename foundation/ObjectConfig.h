#pragma once
#include <string>

#include "foundation/OptionalKey.h"

namespace wavelorn {

// One catalog entry. The five paths are always there (an empty sound or spoken name means
// none); the other keys may be absent, and an absent key is not the same as a present empty
// or false one. The read* helpers give each key's value with its default.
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
    OptionalKey<std::string> spriteSheetPath;
    OptionalKey<bool> flipped;
    OptionalKey<bool> disableFlip;
    // Only a present false turns it off.
    OptionalKey<bool> bringToFront;
    OptionalKey<int> numLoops;
    OptionalKey<int> pickUpOffsetX;
    OptionalKey<int> pickUpOffsetY;

    bool isAnimated() const { return !spriteSheetPath.value().empty(); }
    // The sheet's description, or empty for a static object.
    const std::string& readSpriteSheetPath() const { return spriteSheetPath.value(); }
    bool readFlipped() const { return flipped.valueOr(false); }
    bool readDisableFlip() const { return disableFlip.valueOr(false); }
    bool readBringToFront() const { return bringToFront.valueOr(true); }
    int readNumLoops() const { return numLoops.valueOr(1); }
    int readPickUpOffsetX() const { return pickUpOffsetX.valueOr(0); }
    int readPickUpOffsetY() const { return pickUpOffsetY.valueOr(0); }

    bool operator==(const ObjectConfig&) const = default;
};

// One background or foreground picture: an image, or for an animated foreground a
// sprite-sheet description in its place.
struct BackgroundConfig {
    std::string name;
    std::string assetPath;
    OptionalKey<std::string> spriteSheetPath;

    const std::string& readSpriteSheetPath() const { return spriteSheetPath.value(); }

    bool operator==(const BackgroundConfig&) const = default;
};

}  // namespace wavelorn
