#pragma once
#include <any>
#include <string>
#include <utility>
#include <vector>

namespace wavelorn {

// One named animation of a sprite sheet. Neither `loop` nor `bounce` set means it plays once.
struct BehaviorData {
    BehaviorData(std::string name, std::vector<int> frames, bool loop = false, bool bounce = false,
                 int frameRate = 30, double originX = 0, double originY = 0)
        : name(std::move(name)),
          frames(std::move(frames)),
          loop(loop),
          bounce(bounce),
          frameRate(frameRate),
          originX(originX),
          originY(originY),
          frameData(this->frames.size()) {}

    std::string name;
    // Indexes into the sheet's frames, in play order; one frame may be listed several times.
    std::vector<int> frames;
    bool loop;
    bool bounce;
    // Frames per second.
    int frameRate;
    // The reference point, in the frames' drawing space; NaN when the description gave none.
    double originX;
    double originY;
    // Free per-frame data for the owner of the animation, one empty entry per frame.
    std::vector<std::any> frameData;
};

}  // namespace wavelorn
