/*
 * Fetches a description asset as text and parses it into a sprite sheet, putting the description's
 * id in front of every XmlError so that a fault names the description it came from.
 */
#include "spritesheet/SheetAsset.h"

#include <any>

#include "foundation/ApplicationMain.h"
#include "kit/xml/XmlError.h"
#include "spritesheet/SpriteLoq.h"

namespace wavelorn {

std::shared_ptr<SpriteSheet> parseSheetAsset(const std::string& descriptionId,
                                             const std::string& assetPath) {
    const std::any found = ApplicationMain::getAsset(descriptionId);
    const auto* text = std::any_cast<std::string>(&found);
    // Both a missing asset and an asset that does not hold a std::string end here.
    if (!text) throw kit::xml::XmlError(descriptionId + ": no description text");
    try {
        return SpriteLoq::parse(*text, assetPath);
    } catch (const kit::xml::XmlError& fault) {
        throw kit::xml::XmlError(descriptionId + ": " + fault.what());
    }
}

}  // namespace wavelorn
