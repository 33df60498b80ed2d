/*
 * Keeps the current stage in one file-local pointer, and resizes a stage, raising "resize" only
 * when its width or height really changes.
 */
#include "kit/display/Stage.h"

namespace kit {

namespace {
Stage* currentStage = nullptr;
}

Stage* Stage::current() {
    return currentStage;
}
void Stage::setCurrent(Stage* stage) {
    currentStage = stage;
}

void Stage::resize(int width, int height) {
    if (width == stageWidth_ && height == stageHeight_) return;
    stageWidth_ = width;
    stageHeight_ = height;
    Event e(Event::RESIZE);
    dispatchEvent(e);
}

}  // namespace kit
