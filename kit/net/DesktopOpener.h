#pragma once
#include <optional>
#include <string>

#include "kit/base/FrameLoop.h"

namespace kit::net {

// Hands a checked web address to the desktop's URL opener, the program "xdg-open" found on
// the PATH, run directly (no shell) with the address as its one argument. It does not wait
// for the opener, which may take long to find and start a browser. Returns why the opener
// could not be started (none installed, no process to be had); nothing when it runs.
std::optional<std::string> startDesktopOpener(const std::string& url);

// The openers' share of every frame: openers that have ended are collected, and one that
// failed writes one trace line naming the address.
FrameStep openerFrameStep();

// Openers started and not yet collected.
std::size_t openersRunning();

}  // namespace kit::net
