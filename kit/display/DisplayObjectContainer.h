#pragma once
#include <memory>
#include <vector>

#include "kit/display/DisplayObject.h"

namespace kit {

class DisplayObjectContainer : public InteractiveObject {
  public:
    DisplayObjectContainer() = default;
    ~DisplayObjectContainer() override;

    // Appends on top. A child that has a parent leaves it first; a child of this container
    // moves to the top without hearing stage events.
    template <class T>
    std::shared_ptr<T> addChild(std::shared_ptr<T> child) {
        insert(child, -1);
        return child;
    }
    template <class T>
    std::shared_ptr<T> addChildAt(std::shared_ptr<T> child, int index) {
        insert(child, index);
        return child;
    }
    // Removing an object that is not a child does nothing.
    void removeChild(const std::shared_ptr<DisplayObject>& child) { removeChild(child.get()); }
    void removeChild(DisplayObject* child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    std::shared_ptr<DisplayObject> getChildAt(int index) const;  // null out of range
    std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
    // This object or any descendant.
    bool contains(const DisplayObject* object) const;
    bool contains(const std::shared_ptr<DisplayObject>& object) const {
        return contains(object.get());
    }
    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) {
        if (v == mouseChildren_) return;
        mouseChildren_ = v;
        inputSettingChanged();
    }

    Rectangle contentBounds() const override;
    DisplayObjectContainer* asContainer() override { return this; }
    const DisplayObjectContainer* asContainer() const override { return this; }

  private:
    void insert(const std::shared_ptr<DisplayObject>& child, int index);
    static void notifyAdded(DisplayObject* object);
    static void notifyRemoved(DisplayObject* object);

    std::vector<std::shared_ptr<DisplayObject>> children_;
    bool mouseChildren_ = true;
};

}  // namespace kit
