#include "shell/ShrinkToFit.h"

#include <algorithm>
#include <cmath>

#include "kit/base/Error.h"
#include "kit/base/Trace.h"
#include "kit/display/Bitmap.h"
#include "kit/geom/Matrix.h"

namespace wavelorn {

namespace {

// One step of the shrinking: `from` drawn smoothed into new pixels of the given size.
std::shared_ptr<kit::BitmapData> redrawn(const std::shared_ptr<kit::BitmapData>& from, int width,
                                         int height) {
    auto to = kit::make<kit::BitmapData>(width, height, from->transparent(),
                                         from->transparent() ? 0x00000000 : 0xFF000000);
    const auto source = kit::make<kit::Bitmap>(from, kit::PixelSnapping::Auto, true);
    const kit::Matrix scale(double(width) / from->width(), 0, 0, double(height) / from->height(), 0,
                            0);
    to->draw(*source, &scale);
    return to;
}

}  // namespace

std::shared_ptr<kit::BitmapData> shrinkToFit(std::shared_ptr<kit::BitmapData> picture, int boxWidth,
                                             int boxHeight) {
    if (!picture || !picture->hasPixels() || boxWidth < 1 || boxHeight < 1) return picture;
    const int width = picture->width();
    const int height = picture->height();
    if (width <= boxWidth && height <= boxHeight) return picture;
    const double scale = std::min(double(boxWidth) / width, double(boxHeight) / height);
    const int targetWidth = std::clamp(int(std::lround(width * scale)), 1, boxWidth);
    const int targetHeight = std::clamp(int(std::lround(height * scale)), 1, boxHeight);

    // Smoothed drawing blends the four nearest pixels, so a step shrinks by at most half: each
    // source pixel then counts, and a large picture shrinks without sparkling.
    std::shared_ptr<kit::BitmapData> current = picture;
    try {
        while (current->width() != targetWidth || current->height() != targetHeight) {
            auto next = redrawn(current, std::max(targetWidth, (current->width() + 1) / 2),
                                std::max(targetHeight, (current->height() + 1) / 2));
            if (!next->hasPixels()) {
                kit::trace("A picture cannot be shrunk: no memory for its smaller copy");
                break;
            }
            // Let go of each larger step as soon as the next one is drawn.
            current->dispose();
            current = std::move(next);
        }
    } catch (const kit::Error& error) {
        // The step reached so far stands (the picture itself when none was drawn).
        kit::trace(std::string("A picture cannot be shrunk: ") + error.what());
    }
    return current;
}

}  // namespace wavelorn
