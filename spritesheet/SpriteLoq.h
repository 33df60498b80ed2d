#pragma once
#include <string>
#include <string_view>

#include "spritesheet/SpriteSheet.h"

namespace wavelorn {

// Reads sprite-sheet descriptions.
//
// A description is one XML document. Its root, of any name, names the sheet image in its
// `path` attribute, relative to the asset folder. Each element child of the root is one
// behaviour with the attributes `name`, `loop` ("0" loops, "-1" bounces, anything else plays
// once), `referencePoint` ("x,y") and `frameRate` (frames per second, 30 when unreadable). Its
// only content is the frame list: entries separated by ";", each "x,y,width,height,offsetX,
// offsetY". Entries of the same text, anywhere in the document, are one frame.
class SpriteLoq {
  public:
    SpriteLoq() = delete;

    // Builds the sheet of a description; the sheet is named assetPath + "/" + path and its
    // image is taken through the bitmap cache. No frame is cut yet. A malformed document, a
    // behaviour whose content is not one text, or a missing attribute throws kit::xml::XmlError
    // with the reader's message.
    static std::shared_ptr<SpriteSheet> parse(std::string_view data,
                                              const std::string& assetPath = "");
};

}  // namespace wavelorn
