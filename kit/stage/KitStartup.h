#pragma once

namespace kit {

// Connects the kit's areas: the frame loop gets the one list of a frame's steps, in the order
// they run, and BitmapData::draw gets the renderer's painting. Lib::create and
// Lib::createHeadless call it; tests that run frames or draw without a stage call it
// themselves. Calling it again changes nothing.
void startKit();

}  // namespace kit
