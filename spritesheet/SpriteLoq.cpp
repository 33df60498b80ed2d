/*
 * Turns an XML sprite-sheet description into a SpriteSheet. Each element child of the root is read
 * as a behaviour, and the ";"-separated frame entries of all behaviours become shared frames,
 * merged by their exact text. The collected frames and behaviours are then moved into a new sheet.
 * The sheet is named after the image path and given the image that the bitmap cache loads under
 * that name.
 */
#include "spritesheet/SpriteLoq.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "kit/base/Numbers.h"
#include "kit/display/Bitmap.h"
#include "kit/xml/Document.h"

namespace wavelorn {
namespace {

// Always returns at least one part: an empty text gives one empty part, and "a;;b" gives "a", ""
// and "b".
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::shared_ptr<SpriteSheetFrame> readFrame(std::string_view entry) {
    const auto parts = split(entry, ',');
    // Missing or unreadable fields stay 0, and fields past the sixth are ignored; "1,2" gives a
    // frame at (1,2) that is 0 by 0.
    int values[6] = {};
    for (std::size_t i = 0; i < 6 && i < parts.size(); ++i) {
        values[i] = kit::parseInt(parts[i]).value_or(0);
    }
    return std::make_shared<SpriteSheetFrame>(values[0], values[1], values[2], values[3], values[4],
                                              values[5]);
}

class Importer {
  public:
    // The behaviour's content is read before its attributes, and the attributes in a fixed
    // order, so that a faulty description always reports the same first fault.
    void readBehavior(const kit::xml::Element& element) {
        const std::string content = element.innerData();
        std::vector<int> indexes;
        for (std::string_view entry : split(content, ';')) {
            indexes.push_back(frameIndexOf(entry));
        }

        const std::string loopMode = element.att("loop");
        // Any other value plays once.
        const bool loop = loopMode == "0";
        const bool bounce = loopMode == "-1";

        const std::string referencePoint = element.att("referencePoint");
        const auto origin = split(referencePoint, ',');
        // split always gives at least one part, so origin[0] exists; without a comma, originY is
        // NaN.
        const double originX = kit::parseFloat(origin[0]);
        const double originY = origin.size() > 1 ? kit::parseFloat(origin[1]) : std::nan("");

        const std::string name = element.att("name");
        const int frameRate = kit::parseInt(element.att("frameRate")).value_or(30);

        // A later behaviour of the same name replaces the earlier one, while its frames stay in
        // the list.
        behaviors_.insert_or_assign(
            name, std::make_shared<BehaviorData>(name, std::move(indexes), loop, bounce, frameRate,
                                                 originX, originY));
    }

    SpriteSheet::FrameList takeFrames() { return std::move(frames_); }
    SpriteSheet::BehaviorMap takeBehaviors() { return std::move(behaviors_); }

  private:
    // Equal entry texts share one frame, numbered in the order of first appearance.
    int frameIndexOf(std::string_view entry) {
        // The key is the raw entry text, so " 1,2" and "1,2" become two frames.
        auto known = indexByText_.find(std::string(entry));
        if (known != indexByText_.end()) return known->second;
        const int index = static_cast<int>(frames_.size());
        indexByText_.emplace(std::string(entry), index);
        frames_.push_back(readFrame(entry));
        return index;
    }

    SpriteSheet::FrameList frames_;
    SpriteSheet::BehaviorMap behaviors_;
    std::unordered_map<std::string, int> indexByText_;
};

}  // namespace

std::shared_ptr<SpriteSheet> SpriteLoq::parse(std::string_view data, const std::string& assetPath) {
    const kit::xml::Element root = kit::xml::parseRoot(data);
    Importer importer;
    for (const kit::xml::Element& behavior : root.elements()) importer.readBehavior(behavior);

    auto sheet = std::make_shared<SpriteSheet>(importer.takeFrames(), importer.takeBehaviors());
    const std::string imageId = assetPath + "/" + root.att("path");
    sheet->name = imageId;
    auto image = std::dynamic_pointer_cast<kit::Bitmap>(sheet->bmpmgr->loadGraphic(imageId));
    sheet->setImage(image ? image->bitmapData() : nullptr);
    return sheet;
}

}  // namespace wavelorn
