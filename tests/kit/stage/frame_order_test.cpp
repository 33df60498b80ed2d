/*
 * Sets up one of each kind of per-frame work on a headless stage: a timer due after 1 ms, a load
 * that fails, an "enterFrame" listener and a zero-length tween. It then checks that a single step
 * runs them in the order the header comment states.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/base/Trace.h"
#include "kit/display/Sprite.h"
#include "kit/net/URLLoader.h"
#include "kit/stage/Lib.h"
#include "kit/timing/Actuate.h"
#include "kit/timing/Timer.h"

using namespace kit;

// Within one frame: due timers, then load outcomes, then "enterFrame", then the tween step.
TEST(FrameOrder, TimersThenLoadsThenEnterFrameThenTweens) {
    // Trace output is swallowed for the test and the sink is reset at the end.
    kit::setTraceSink([](const std::string&) {});
    Lib::createHeadless();
    std::vector<std::string> log;

    auto sprite = make<Sprite>();
    Lib::current()->addChild(sprite);
    sprite->addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("enterFrame"); });
    Actuate::tween(sprite, 0, {.alpha = 0.5})->onComplete([&] { log.push_back("tween"); });
    auto loader = make<URLLoader>();
    loader->addEventListener(Event::IO_ERROR, [&](Event&) { log.push_back("load"); });
    // A refused local address makes the load end in IO_ERROR, which is what gets logged.
    loader->load(URLRequest("ftp://127.0.0.1/refused"));
    auto timer = Timer::create(1);
    timer->run = [&] {
        // Stopping inside its own run keeps the timer to one entry in the log.
        timer->stop();
        log.push_back("timer");
    };

    Lib::step();
    EXPECT_EQ(log, (std::vector<std::string>{"timer", "load", "enterFrame", "tween"}));
    Lib::shutdown();
    kit::setTraceSink(nullptr);
}
