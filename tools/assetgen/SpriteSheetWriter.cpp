/*
 * Stores frames that look alike once, lays the distinct ones out in rows on a single image and
 * writes the XML that lists each behaviour's frames by position. packSheet works in four passes:
 * it maps every frame to an index in the distinct list, places each distinct image in a slot,
 * paints the images into their slots, then writes one entry per frame. `order[b][k]` ties the
 * passes together: it is the slot of frame k in behaviour b, so repeated frames get identical
 * entry text.
 */
#include "tools/assetgen/SpriteSheetWriter.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {
// Added after each image and between rows only, so the sheet's right and bottom edges carry no
// gap.
constexpr int kGap = 2;  // keeps neighbouring frames apart in the sheet
constexpr int kMaxSheetWidth = 2048;

struct Slot {
    int x = 0, y = 0, w = 0, h = 0;
};

// Offsets are always written as 0,0, so two frames in the same slot yield exactly the same text.
std::string entryText(const Slot& s) {
    return std::to_string(s.x) + "," + std::to_string(s.y) + "," + std::to_string(s.w) + "," +
           std::to_string(s.h) + ",0,0";
}
}  // namespace

PackedSheet packSheet(const std::string& imageFileName, const std::vector<Behaviour>& behaviours) {
    // Distinct pictures, in order of first appearance.
    std::vector<cairo_surface_t*> unique;
    std::vector<std::vector<int>> order;
    for (const Behaviour& b : behaviours) {
        std::vector<int>& indexes = order.emplace_back();
        for (cairo_surface_t* f : b.frames) {
            // Linear search, so the cost grows with the square of the frame count; frames A, B, A'
            // with A' equal to A get indexes 0, 1, 0.
            auto it = std::find_if(unique.begin(), unique.end(),
                                   [f](cairo_surface_t* u) { return samePixels(u, f); });
            if (it == unique.end()) {
                unique.push_back(f);
                indexes.push_back(int(unique.size()) - 1);
            } else {
                indexes.push_back(int(it - unique.begin()));
            }
        }
    }

    // Shelf packing, rows about as long as the sheet is tall.
    int maxW = 1, maxH = 1;
    long area = 0;
    for (cairo_surface_t* u : unique) {
        maxW = std::max(maxW, widthOf(u));
        maxH = std::max(maxH, heightOf(u));
        area += long(widthOf(u) + kGap) * (heightOf(u) + kGap);
    }
    // Aims for a roughly square sheet. The limit is never narrower than the widest frame, and
    // never above kMaxSheetWidth unless a frame is wider. For 25 frames of 190x111, each padded
    // cell is 192*113 = 21696, the total is 542400 and the limit is 737, so three frames fit per
    // row.
    const int rowLimit =
        std::clamp(int(std::ceil(std::sqrt(double(area)))), maxW, std::max(maxW, kMaxSheetWidth));
    std::vector<Slot> slots;
    int x = 0, y = 0, rowH = 0, sheetW = 0;
    for (cairo_surface_t* u : unique) {
        const int w = widthOf(u), h = heightOf(u);
        // The x > 0 test puts the first frame of a row in place even when it is wider than the
        // limit, so no row is ever left empty.
        if (x > 0 && x + w > rowLimit) {
            x = 0;
            y += rowH + kGap;
            rowH = 0;
        }
        slots.push_back({x, y, w, h});
        sheetW = std::max(sheetW, x + w);
        x += w + kGap;
        rowH = std::max(rowH, h);
    }
    const int sheetH = y + rowH;

    // With no frames both sizes are 0, so a 1x1 sheet is made instead.
    Canvas sheet(std::max(1, sheetW), std::max(1, sheetH));
    for (std::size_t i = 0; i < unique.size(); ++i) {
        cairo_set_source_surface(sheet.cr(), unique[i], slots[i].x, slots[i].y);
        cairo_paint(sheet.cr());
    }

    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<spritesheet path=\"" +
                      imageFileName + "\">\n";
    for (std::size_t b = 0; b < behaviours.size(); ++b) {
        xml += "  <behavior name=\"" + behaviours[b].name + "\" loop=\"" + behaviours[b].loop +
               "\" referencePoint=\"0,0\" frameRate=\"" + std::to_string(behaviours[b].frameRate) +
               "\">";
        for (std::size_t k = 0; k < order[b].size(); ++k) {
            if (k > 0) xml += ";";
            xml += entryText(slots[std::size_t(order[b][k])]);
        }
        xml += "</behavior>\n";
    }
    xml += "</spritesheet>\n";
    return {sheet.take(), xml, int(unique.size())};
}

}  // namespace assetgen
