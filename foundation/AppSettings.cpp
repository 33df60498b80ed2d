#include "foundation/AppSettings.h"

namespace wavelorn {

AppSettings* AppSettings::getInstance() {
    // Never destroyed: objects torn down at exit may still reach it.
    static AppSettings* instance = new AppSettings();
    return instance;
}

AppSettings::AppSettings() {
    initialize();
}

void AppSettings::initialize() {
    HORIZON_SCALE = 0.5;
    PICK_UP_SCALE = 1.1;
    START_SCALE = 1.0;
    spriteCount = {};
    frameKeepers = {};
    animCache = {};
    isIos = false;
    horizon = 225;
    appName = "";
}

}  // namespace wavelorn
