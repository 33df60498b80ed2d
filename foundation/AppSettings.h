#pragma once
#include <string>
#include <unordered_map>

namespace wavelorn {

// Settings shared by the whole app: the perspective constants, the app's name and two
// per-sheet counts kept by the animated sprites, keyed by sprite-sheet name.
class AppSettings {
  public:
    // The one instance, made on first use and kept for the whole run.
    static AppSettings* getInstance();

    AppSettings();
    virtual ~AppSettings() = default;

    // Puts every field back to its starting value, with two new empty count tables.
    virtual void initialize();

    // Perspective scale of a placed object whose lower edge is at or above the horizon.
    double HORIZON_SCALE = 0.5;
    // Size factor while a finger holds an object.
    double PICK_UP_SCALE = 1.1;
    // Size factor when an object is let go.
    double START_SCALE = 1.0;
    // Live counting sprites per sheet.
    std::unordered_map<std::string, int> spriteCount;
    // Live counting sprites per sheet that keep the sheet's frames between plays.
    std::unordered_map<std::string, int> frameKeepers;
    // Running animations per sheet; forgotten whenever the bitmap cache is emptied.
    std::unordered_map<std::string, int> animCache;
    bool isIos = false;
    // y of the horizon line in stage pixels.
    int horizon = 225;
    // Set once by the main class; names saved pictures.
    std::string appName;
};

}  // namespace wavelorn
