#pragma once
#include <cstdint>
#include <vector>

#include "kit/geom/Rectangle.h"

namespace kit {

class DisplayObject;

// Vector content of a Shape or Sprite: filled rectangles and rounded rectangles. A fill of
// alpha 0 paints nothing but still counts for bounds and for presses.
class Graphics {
  public:
    // Every change is reported to `owner`, the object that shows this content, if any.
    explicit Graphics(DisplayObject* owner = nullptr);
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    struct Fill {
        enum class Kind { Rect, RoundRect } kind;
        Rectangle rect;
        double ellipseWidth = 0;  // corner diameters
        double ellipseHeight = 0;
        uint32_t color = 0;  // 0xRRGGBB
        double alpha = 1;
    };

    void clear();
    void beginFill(uint32_t color, double alpha = 1.0);
    void drawRect(double x, double y, double width, double height);
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight);
    void endFill();

    const std::vector<Fill>& fills() const { return fills_; }
    Rectangle bounds() const;
    bool hits(double x, double y) const;
    // Changes with every change of the content; never the same for two Graphics.
    uint64_t version() const { return version_; }

  private:
    void changed();

    DisplayObject* owner_;
    std::vector<Fill> fills_;
    bool filling_ = false;
    uint32_t color_ = 0;
    double alpha_ = 1;
    uint64_t version_;
};

}  // namespace kit
