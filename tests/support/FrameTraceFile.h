#pragma once
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// One line of the kit's frame trace (KIT_FRAME_TRACE=1):
// "kit-frame <n> begin <ms> present <ms> area <pixels>".
struct TracedFrame {
    double presentMs = 0;
    long long area = 0;
};

// The frame a line reports, or nothing when the line is not a frame line.
std::optional<TracedFrame> parseFrameLine(const std::string& line);

// The kit-clock times (ms) of the frames in a trace file that repainted the whole stage.
std::vector<double> wholeStageFrameTimes(const std::string& traceFile, long long stageArea);

}  // namespace testsupport
