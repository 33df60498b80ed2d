#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "kit/display/ColorTransform.h"
#include "kit/events/EventDispatcher.h"
#include "kit/geom/Matrix.h"
#include "kit/geom/Point.h"
#include "kit/geom/Rectangle.h"

namespace kit {

class DisplayObjectContainer;
class Stage;
class Graphics;
class Bitmap;
class InteractiveObject;

// A node of the display list. Position, scale and alpha are stored exactly as set; the
// transform to the parent is built from them (no rotation).
class DisplayObject : public EventDispatcher {
  public:
    DisplayObject();
    ~DisplayObject() override;

    double x() const { return x_; }
    void setX(double v) { assign(x_, v); }
    double y() const { return y_; }
    void setY(double v) { assign(y_, v); }
    double scaleX() const { return scaleX_; }
    void setScaleX(double v) { assign(scaleX_, v); }
    double scaleY() const { return scaleY_; }
    void setScaleY(double v) { assign(scaleY_, v); }
    double alpha() const { return alpha_; }
    void setAlpha(double v) { assign(alpha_, v); }
    bool visible() const { return visible_; }
    void setVisible(bool v) { assign(visible_, v); }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    const ColorTransform& colorTransform() const { return colorTransform_; }
    void setColorTransform(const ColorTransform& ct) { assign(colorTransform_, ct); }

    DisplayObjectContainer* parent() const { return parent_; }
    // The stage when this object is on it (also while "removedFromStage" is being heard).
    Stage* stage() const;

    // Size of the content's bounds in the parent's space: own scale included, always positive,
    // 0 for empty content or a zero scale.
    double width() const;
    double height() const;
    // Rescales so that the bounds in the parent's space take the given size.
    void setWidth(double v);
    void setHeight(double v);

    // The pointer in this object's own coordinates.
    double mouseX() const;
    double mouseY() const;

    // Stage-space bounding-box test of this object and its whole subtree.
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;
    Point globalToLocal(const Point& stagePoint) const;
    Point localToGlobal(const Point& localPoint) const;

    // Transform from this object's space to its parent's.
    Matrix localMatrix() const { return Matrix(scaleX_, 0, 0, scaleY_, x_, y_); }
    // Transform from this object's space to the root of its tree (the stage when on it).
    Matrix concatenatedMatrix() const;
    // Bounds of everything this object draws, in its own space.
    virtual Rectangle contentBounds() const;
    // The same bounds in the space of `space` (null: the root's space); empty when a transform
    // on the way cannot be used (zero scale, NaN position).
    Rectangle boundsIn(const DisplayObject* space) const;

    // Vector content, for objects that have it.
    virtual const Graphics* graphicsContent() const { return nullptr; }
    virtual DisplayObjectContainer* asContainer() { return nullptr; }
    virtual const DisplayObjectContainer* asContainer() const { return nullptr; }
    virtual const Bitmap* asBitmap() const { return nullptr; }
    virtual const InteractiveObject* asInteractive() const { return nullptr; }

    // For renderers that keep what they drew from frame to frame: a stamp that grows whenever
    // anything that can show changes in this object or below it (a property, the content, the
    // children or their order). Stamps come from one counter shared by all objects; a new
    // object starts with a fresh one. Pixels changed inside a BitmapData are not counted here:
    // BitmapData keeps its own versions.
    uint64_t changeStamp() const { return changeStamp_; }
    // The latest stamp handed out: an object whose stamp is not above the value read before a
    // frame has not changed since.
    static uint64_t latestChangeStamp();
    // Grows whenever an object starts or stops taking pointer input (mouseEnabled,
    // mouseChildren), which no change stamp records: with the stamps and the bitmaps'
    // versions, it tells whether a pointer target found before is still the one.
    static uint64_t latestInputSetting();

  protected:
    std::vector<PathNode> propagationPath() override;
    // Records a change of this object that can show, for it and every ancestor.
    void markChanged();
    // Records a change in whether an object takes pointer input.
    static void inputSettingChanged();
    template <class T>
    void assign(T& field, const T& value) {
        if (field == value) return;
        field = value;
        markChanged();
    }

  private:
    friend class DisplayObjectContainer;
    friend class Graphics;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, alpha_ = 1;
    bool visible_ = true;
    std::string name_;
    ColorTransform colorTransform_;
    DisplayObjectContainer* parent_ = nullptr;
    bool stageNotified_ = false;  // "addedToStage" heard and "removedFromStage" not yet
    uint64_t changeStamp_;
};

// Objects that can be the target of pointer events.
class InteractiveObject : public DisplayObject {
  public:
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v);
    const InteractiveObject* asInteractive() const override { return this; }

  private:
    bool mouseEnabled_ = true;
};

}  // namespace kit
