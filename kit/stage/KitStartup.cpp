#include "kit/stage/KitStartup.h"

#include "kit/base/FrameLoop.h"
#include "kit/display/BitmapData.h"
#include "kit/events/EventDispatcher.h"
#include "kit/media/Mixer.h"
#include "kit/net/DesktopOpener.h"
#include "kit/net/Transfers.h"
#include "kit/render/BitmapDraw.h"
#include "kit/timing/Actuate.h"
#include "kit/timing/Timer.h"

namespace kit {

void startKit() {
    BitmapData::connectPainter(&render::drawIntoBitmap);
    // Pointer input is dispatched before the frame runs, and the stage is drawn after it.
    FrameLoop::instance().setSteps({
        timerFrameStep(),
        net::transferFrameStep(),
        net::openerFrameStep(),
        mixer::frameStep(),
        {"enterFrame", [](int64_t) { EventDispatcher::broadcastEnterFrame(); }, nullptr,
         [](int64_t now) {
             return EventDispatcher::anyEnterFrameListener() ? now : FrameLoop::kNothingDue;
         }},
        tweenFrameStep(),
    });
}

}  // namespace kit
