/*
 * Reads the kit's frame trace text file and picks out the present times of frames whose repainted
 * area equals the whole stage.
 */
#include "support/FrameTraceFile.h"

#include <fstream>
#include <sstream>

namespace testsupport {

std::optional<TracedFrame> parseFrameLine(const std::string& line) {
    std::istringstream words(line);
    std::string tag, n, beginKey, begin, presentKey, areaKey;
    TracedFrame frame;
    // The frame number and begin fields are read but not kept, and the begin key is not checked. A
    // short or non-numeric line fails the stream and gives nothing.
    words >> tag >> n >> beginKey >> begin >> presentKey >> frame.presentMs >> areaKey >>
        frame.area;
    if (!words || tag != "kit-frame" || presentKey != "present" || areaKey != "area")
        return std::nullopt;
    return frame;
}

std::vector<double> wholeStageFrameTimes(const std::string& traceFile, long long stageArea) {
    std::vector<double> at;
    std::ifstream in(traceFile);
    std::string line;
    while (std::getline(in, line))
        if (const auto frame = parseFrameLine(line); frame && frame->area == stageArea)
            at.push_back(frame->presentMs);
    return at;
}

}  // namespace testsupport
