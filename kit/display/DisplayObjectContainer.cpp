#include "kit/display/DisplayObjectContainer.h"

#include <algorithm>

#include "kit/display/Stage.h"

namespace kit {

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children held elsewhere outlive this container. Only a stage dies with children that
    // heard "addedToStage"; they are on no stage now and hear it again when they join one.
    std::vector<DisplayObject*> leaving;
    for (auto& c : children_) {
        c->parent_ = nullptr;
        if (c->stageNotified_) leaving.push_back(c.get());
    }
    while (!leaving.empty()) {
        DisplayObject* o = leaving.back();
        leaving.pop_back();
        o->stageNotified_ = false;
        if (DisplayObjectContainer* c = o->asContainer())
            for (auto& child : c->children_)
                if (child->stageNotified_) leaving.push_back(child.get());
    }
}

void DisplayObjectContainer::insert(const std::shared_ptr<DisplayObject>& child, int index) {
    if (!child) throw Error("addChild: the child is null");
    for (const DisplayObject* p = this; p; p = p->parent_)
        if (p == child.get()) throw Error("addChild: an object cannot contain itself");

    auto keep = child;  // the old parent may hold the only other reference
    if (child->parent_ == this) {
        // Re-ordering within this container: no stage events.
        children_.erase(std::find(children_.begin(), children_.end(), child));
    } else if (child->parent_) {
        child->parent_->removeChild(child.get());
        // A listener of the removal may have attached the child somewhere else meanwhile.
        if (child->parent_) child->parent_->removeChild(child.get());
    }
    if (index < 0 || index > numChildren()) index = numChildren();
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    markChanged();
    if (stage()) notifyAdded(child.get());
}

void DisplayObjectContainer::notifyAdded(DisplayObject* object) {
    auto keep = object->weak_from_this().lock();
    if (!object->stageNotified_) {
        object->stageNotified_ = true;
        Event e(Event::ADDED_TO_STAGE);
        object->dispatchEvent(e);
    }
    // Walked after the handler returns; children it detached are skipped and children it
    // added have been told already.
    if (DisplayObjectContainer* c = object->asContainer()) {
        auto snapshot = c->children_;
        for (auto& child : snapshot)
            if (child->parent_ == c && c->stage()) notifyAdded(child.get());
    }
}

void DisplayObjectContainer::notifyRemoved(DisplayObject* object) {
    auto keep = object->weak_from_this().lock();
    if (object->stageNotified_) {
        object->stageNotified_ = false;
        Event e(Event::REMOVED_FROM_STAGE);
        object->dispatchEvent(e);
        // A handler that put the object back on the stage has told its subtree both events.
        if (object->stageNotified_) return;
    }
    if (DisplayObjectContainer* c = object->asContainer()) {
        auto snapshot = c->children_;
        for (auto& child : snapshot)
            if (child->parent_ == c && child->stageNotified_) notifyRemoved(child.get());
    }
}

void DisplayObjectContainer::removeChild(DisplayObject* child) {
    if (!child || child->parent_ != this) return;
    auto keep = child->weak_from_this().lock();
    // Heard while the child is still on the stage, so its handlers can tear down their own
    // children, which then hear their own removal.
    if (stage()) notifyRemoved(child);
    if (child->parent_ != this) return;  // a handler moved it already
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == child; });
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    markChanged();
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    auto child = getChildAt(index);
    if (child) removeChild(child.get());
    return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[index];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(
    const std::string& name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* p = object; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

Rectangle DisplayObjectContainer::contentBounds() const {
    Rectangle r;
    for (const auto& c : children_) {
        Matrix m = c->localMatrix();
        if (!m.isUsable()) continue;
        r = r.united(m.apply(c->contentBounds()));
    }
    return r;
}

}  // namespace kit
