#pragma once

namespace kit {

// Connects the kit's services to the frame loop: the one list of a frame's steps, in the
// order they run. Lib::create and Lib::createHeadless call it; tests that run frames without
// a stage call it themselves. Calling it again changes nothing.
void startKit();

}  // namespace kit
