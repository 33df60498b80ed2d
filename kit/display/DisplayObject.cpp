#include "kit/display/DisplayObject.h"

#include <cmath>

#include "kit/display/DisplayObjectContainer.h"
#include "kit/display/Graphics.h"
#include "kit/display/Stage.h"

namespace kit {

namespace {
// The display list lives on one thread.
uint64_t changeCounter = 0;
uint64_t inputSettingCounter = 0;
}  // namespace

DisplayObject::DisplayObject() : changeStamp_(++changeCounter) {}

DisplayObject::~DisplayObject() = default;

uint64_t DisplayObject::latestChangeStamp() {
    return changeCounter;
}

uint64_t DisplayObject::latestInputSetting() {
    return inputSettingCounter;
}

void DisplayObject::inputSettingChanged() {
    ++inputSettingCounter;
}

void InteractiveObject::setMouseEnabled(bool v) {
    if (v == mouseEnabled_) return;
    mouseEnabled_ = v;
    inputSettingChanged();
}

void DisplayObject::markChanged() {
    const uint64_t stamp = ++changeCounter;
    for (DisplayObject* node = this; node; node = node->parent_) node->changeStamp_ = stamp;
}

Stage* DisplayObject::stage() const {
    const DisplayObject* node = this;
    while (node->parent_) node = node->parent_;
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(node));
}

Rectangle DisplayObject::contentBounds() const {
    return {};
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = localMatrix();
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = m.then(p->localMatrix());
    return m;
}

Rectangle DisplayObject::boundsIn(const DisplayObject* space) const {
    // Walk up to `space` (or the root), composing transforms; the root's own transform is
    // left out only when `space` is the root itself.
    Matrix m;
    const DisplayObject* node = this;
    while (node && node != space) {
        m = m.then(node->localMatrix());
        node = node->parent_;
    }
    if (node != space) {
        // `space` is not an ancestor: go through the root's space into `space`.
        Matrix inv;
        if (!space->concatenatedMatrix().invert(inv)) return {};
        m = m.then(inv);
    }
    if (!m.isUsable()) return {};
    return m.apply(contentBounds());
}

// The size does not depend on the position: an object placed at a NaN position (an origin
// without a y part) still reports the size of its content.
double DisplayObject::width() const {
    Matrix scale(scaleX_, 0, 0, scaleY_, 0, 0);
    if (!scale.isUsable()) return 0;
    return scale.apply(contentBounds()).width;
}

double DisplayObject::height() const {
    Matrix scale(scaleX_, 0, 0, scaleY_, 0, 0);
    if (!scale.isUsable()) return 0;
    return scale.apply(contentBounds()).height;
}

void DisplayObject::setWidth(double v) {
    double w = contentBounds().width;
    if (w > 0) assign(scaleX_, (scaleX_ < 0 ? -v : v) / w);
}

void DisplayObject::setHeight(double v) {
    double h = contentBounds().height;
    if (h > 0) assign(scaleY_, (scaleY_ < 0 ? -v : v) / h);
}

Point DisplayObject::globalToLocal(const Point& p) const {
    Matrix inv;
    if (!concatenatedMatrix().invert(inv)) return {NAN, NAN};
    return inv.apply(p);
}

Point DisplayObject::localToGlobal(const Point& p) const {
    return concatenatedMatrix().apply(p);
}

double DisplayObject::mouseX() const {
    Stage* s = stage() ? stage() : Stage::current();
    if (!s) return 0;
    return globalToLocal({s->pointerX(), s->pointerY()}).x;
}

double DisplayObject::mouseY() const {
    Stage* s = stage() ? stage() : Stage::current();
    if (!s) return 0;
    return globalToLocal({s->pointerX(), s->pointerY()}).y;
}

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
    Matrix m = concatenatedMatrix();
    if (!m.isUsable()) return false;
    Rectangle r = m.apply(contentBounds());
    if (!r.contains(stageX, stageY)) return false;
    if (!shapeFlag) return true;
    // Shape test: the point must fall on the content of some object of the subtree.
    Point local;
    Matrix inv;
    m.invert(inv);
    local = inv.apply(Point(stageX, stageY));
    if (const Graphics* g = graphicsContent(); g && g->hits(local.x, local.y)) return true;
    if (const DisplayObjectContainer* c = asContainer()) {
        for (const auto& child : c->children())
            if (child->hitTestPoint(stageX, stageY, true)) return true;
        return false;
    }
    return !graphicsContent();
}

std::vector<EventDispatcher::PathNode> DisplayObject::propagationPath() {
    std::vector<PathNode> path;
    for (DisplayObjectContainer* p = parent_; p; p = static_cast<DisplayObject*>(p)->parent_)
        path.push_back({p, p->weak_from_this().lock()});
    return path;
}

}  // namespace kit
