#pragma once
#include <memory>
#include <string>

#include "spritesheet/SpriteSheet.h"

namespace wavelorn {

// Reads the sprite-sheet description `descriptionId` (a "text" asset such as
// "spritesheets/object_angelfish.xml") through ApplicationMain::getAsset and parses it with
// SpriteLoq::parse against `assetPath`. Every fault throws kit::xml::XmlError whose message
// starts with the description's id: a description that cannot be found or read ("<id>: no
// description text"), one that is empty or holds no element, and the reader's own faults.
std::shared_ptr<SpriteSheet> parseSheetAsset(const std::string& descriptionId,
                                             const std::string& assetPath = "spritesheets");

}  // namespace wavelorn
