/*
 * Builds the catalog strip: a white band drawn to a given width and an object scroller laid over
 * it, whose object-down events the toolbar dispatches again on itself with the same params. init
 * creates both parts; reset detaches the old ones, removes the toolbar's listeners from the old
 * scroller and runs init again. addObjects makes a tile for each entry and hands the scroller the
 * whole accumulated list. The band sprite is a static member, so each init replaces the band that
 * every toolbar refers to.
 */
#include "scene/ToolBar.h"

#include "foundation/AppEventTypes.h"
#include "foundation/Corvane_Event.h"
#include "kit/display/Stage.h"
#include "kit/stage/Lib.h"

namespace wavelorn {

std::shared_ptr<kit::Sprite> ToolBar::bg;

namespace {
// Before any stage exists, the device's width.
constexpr double kDefaultStageWidth = 1024;

double currentStageWidth() {
    auto root = kit::Lib::current();
    // Uses the current root's stage first, then the library's stage, and 1024 when neither exists
    // yet.
    kit::Stage* stage = root && root->stage() ? root->stage() : kit::Lib::stage();
    return stage ? stage->stageWidth() : kDefaultStageWidth;
}
}  // namespace

ToolBar::ToolBar() {
    init();
}

void ToolBar::init() {
    setName("toolbar");
    // Cleared here so that after reset the new row is given only tiles made since.
    objects = {};
    bg = std::make_shared<kit::Sprite>();
    bg->setName("bg");
    scrollerHeight = 85;
    drawBG(currentStageWidth());
    addChild(bg);
    objectsScroller = std::make_shared<ObjectsScroller>();
    objectsScroller->addEventListener(AppEventType::ON_OBJECT_DOWN, this,
                                      &ToolBar::objectsScroller_onObjectDown);
    addChild(objectsScroller);
}

void ToolBar::reset() {
    removeChild(bg);
    if (objectsScroller) {
        objectsScroller->removeEventListeners(this);
        removeChild(objectsScroller);
    }
    init();
}

void ToolBar::addObjects(const std::vector<ObjectConfig>& entries) {
    for (const ObjectConfig& entry : entries) {
        objects.push_back(std::make_shared<ScrollerObject>(entry));
    }
    objectsScroller->addObjects(objects);
}

void ToolBar::drawBG(double width) {
    while (bg->numChildren() > 0) bg->removeChildAt(0);
    auto band = std::make_shared<kit::Shape>();
    kit::Graphics& g = band->graphics();
    g.clear();
    g.beginFill(0xFFFFFF, 0.65);
    g.drawRect(0, 0, width, scrollerHeight);
    g.endFill();
    bg->addChild(band);
}

void ToolBar::setWidth(double width) {
    drawBG(width);
    objectsScroller->setWidth(width);
}

void ToolBar::objectsScroller_onObjectDown(kit::Event& event) {
    auto& received = dynamic_cast<Corvane_Event&>(event);
    Corvane_Event relayed(AppEventType::ON_OBJECT_DOWN, received.params);
    dispatchEvent(relayed);
}

}  // namespace wavelorn
