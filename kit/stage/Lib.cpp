/*
 * Holds the process's single stage, root clip, input router and composer in one static Runtime.
 * create builds them around a real window and runs the frame loop until the window closes.
 * createHeadless builds them without a window on a virtual clock, and step advances that clock one
 * frame at a time. tearDown, run by shutdown or on leaving create, releases everything in a fixed
 * order.
 */
#include "kit/stage/Lib.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "kit/base/Clock.h"
#include "kit/base/Error.h"
#include "kit/base/FrameLoop.h"
#include "kit/base/Gc.h"
#include "kit/net/Links.h"
#include "kit/render/FrameComposer.h"
#include "kit/stage/FramePacing.h"
#include "kit/stage/FrameTrace.h"
#include "kit/stage/InputRouter.h"
#include "kit/stage/KitStartup.h"
#include "kit/stage/Multitouch.h"
#include "kit/stage/Window.h"

namespace kit {

namespace {

// The stage is always the device's logical size; a full-screen window scales it to fit.
constexpr int kStageWidth = 1024;
constexpr int kStageHeight = 768;

struct Runtime {
    std::shared_ptr<Stage> stage;
    std::shared_ptr<MovieClip> current;
    std::unique_ptr<InputRouter> input;
    std::unique_ptr<FrameComposer> composer;
    double frameRate = 30;
    // Kept as a fraction so rounding errors do not build up: at 30 fps the clock advances 33, 34,
    // 33 ms.
    double virtualMs = 0;  // exact virtual time, so frames at 30 fps average 33.3 ms
};

Runtime& rt() {
    static Runtime r;
    return r;
}

PackageInfo& packageInfo() {
    static PackageInfo p;
    return p;
}

void buildStage(int width, int height, double frameRate, uint32_t color) {
    startKit();
    Runtime& r = rt();
    // A zero, negative or NaN rate falls back to 30.
    r.frameRate = frameRate > 0 ? frameRate : 30;
    r.stage = std::make_shared<Stage>(width, height);
    r.stage->setFrameRate(r.frameRate);
    r.stage->setColor(color);
    Stage::setCurrent(r.stage.get());
    r.current = std::make_shared<MovieClip>();
    r.stage->addChild(r.current);
    r.input = std::make_unique<InputRouter>(r.stage.get());
}

void tearDown() {
    Runtime& r = rt();
    // The router is dropped before the stage it holds a raw pointer to.
    FrameLoop::instance().reset();
    Stage::setCurrent(nullptr);
    r.input.reset();
    r.composer.reset();
    r.current.reset();
    r.stage.reset();
}

}  // namespace

void Lib::create(std::function<void()> onLoaded, int width, int height, double frameRate,
                 uint32_t color, int flags, const std::string& title, const void* icon) {
    // The requested size is not used: the stage keeps the device's size (see kStageWidth).
    (void)width;
    (void)height;
    (void)icon;
    Window window(title, flags, kStageWidth, kStageHeight);
    Multitouch::decide(window.touchDevicePresent());
    buildStage(kStageWidth, kStageHeight, frameRate, color);
    struct Cleanup {
        // Runs tearDown however create is left, including when an exception comes from onLoaded or
        // a frame.
        ~Cleanup() { tearDown(); }
    } cleanup;
    Runtime& r = rt();
    r.composer = std::make_unique<FrameComposer>(kStageWidth, kStageHeight);

    if (onLoaded) onLoaded();

    const double interval = 1000.0 / r.frameRate;
    double nextFrame = double(SDL_GetTicks64());
    FrameTrace trace;
    while (true) {
        trace.frameBegins();
        // pumpEvents returns false when the window is asked to quit.
        if (!window.pumpEvents(*r.input)) break;
        FrameLoop::instance().runFrame();
        const auto& damage = r.composer->compose(*r.stage);
        const bool presented =
            window.present(reinterpret_cast<const uint32_t*>(r.composer->pixels()),
                           r.composer->width(), r.composer->height(), r.composer->stride(), damage);
        if (presented && trace.enabled()) {
            int64_t area = 0;
            for (const IntRect& d : damage) area += int64_t(d.width) * d.height;
            trace.framePresented(area);
        }

        // nextFrame keeps an exact beat, so the time a frame takes is taken out of the following
        // sleep.
        nextFrame += interval;
        double now = double(SDL_GetTicks64());
        const int64_t kitNow = Clock::nowMs();
        const int64_t due = FrameLoop::instance().nextDueMs(kitNow);
        const FrameSleep sleep =
            sleepAfterFrame(int64_t(std::ceil(nextFrame - now)),
                            due == FrameLoop::kNothingDue ? due : due - kitNow, presented);
        if (sleep.wakesOnInput) {
            // Nothing moves: sleep until input or the next piece of work, then start the beat
            // again from there. Freed memory goes back now, where its cost delays no motion.
            collectPending();
            window.waitForInput(sleep.ms);
            // After waiting, the beat restarts from the wake-up time; otherwise the frames skipped
            // while idle would run back to back.
            nextFrame = double(SDL_GetTicks64());
        } else if (nextFrame > now) {
            // Something keeps moving: freed memory still goes back once it has waited long.
            if (collectionWaitedMs() >= kLongestCollectionWaitMs) {
                collectPending();
                // Collecting takes time, so now is read again before working out the delay.
                now = double(SDL_GetTicks64());
            }
            if (nextFrame > now) SDL_Delay(Uint32(nextFrame - now));
        } else if (now - nextFrame > interval * 4)
            nextFrame = now;  // fell behind: don't race
    }
}

void Lib::setPackage(std::string company, std::string file, std::string packageId,
                     std::string version) {
    packageInfo() = {std::move(company), std::move(file), std::move(packageId), std::move(version)};
}

const PackageInfo& Lib::package() {
    return packageInfo();
}

std::shared_ptr<MovieClip> Lib::current() {
    return rt().current;
}
Stage* Lib::stage() {
    return rt().stage.get();
}

InputRouter& Lib::input() {
    if (!rt().input) throw Error("the stage has not been created");
    return *rt().input;
}

int Lib::getTimer() {
    return int(Clock::nowMs());
}

void Lib::getURL(const std::string& url, const std::string& /*target*/) {
    openWebLink(url);
}

void Lib::createHeadless(int width, int height, double frameRate) {
    tearDown();
    Clock::useVirtual(0);
    rt().virtualMs = 0;
    buildStage(width, height, frameRate, 0xFFFFFF);
}

void Lib::step(int frames) {
    Runtime& r = rt();
    for (int i = 0; i < frames; ++i) {
        // Someone may have moved the clock by hand since the last frame.
        if (Clock::nowMs() > std::llround(r.virtualMs)) r.virtualMs = double(Clock::nowMs());
        r.virtualMs += 1000.0 / r.frameRate;
        // Advances by the rounded difference, for example from 33 to the llround of 66.67, which
        // is 67, a step of 34.
        Clock::advance(std::llround(r.virtualMs) - Clock::nowMs());
        FrameLoop::instance().runFrame();
    }
}

void Lib::shutdown() {
    tearDown();
}

FrameComposer& Lib::composer() {
    Runtime& r = rt();
    if (!r.composer) {
        // Without a stage the device size is used.
        int w = r.stage ? r.stage->stageWidth() : kStageWidth;
        int h = r.stage ? r.stage->stageHeight() : kStageHeight;
        r.composer = std::make_unique<FrameComposer>(w, h);
    }
    return *r.composer;
}

}  // namespace kit
