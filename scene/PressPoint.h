#pragma once

namespace wavelorn {

// Where a catalog tile was pressed: the second element of the "onObjectDown" params, after the
// tile. Stage coordinates; the touch's id on devices with touch events, 0 otherwise.
struct PressPoint {
    double stageX = 0;
    double stageY = 0;
    int touchPointID = 0;
};

}  // namespace wavelorn
