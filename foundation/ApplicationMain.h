#pragma once
#include <any>
#include <cstdint>
#include <string>

#include "kit/base/ClassRegistry.h"

namespace wavelorn {

// Start-up: hands the package data to the kit, asks for the window and, once the stage
// exists, starts the main class by name. Also the untyped asset lookup that sprite-sheet
// descriptions are read through.
class ApplicationMain {
  public:
    ApplicationMain() = delete;

    struct PackageData {
        const char* company;
        const char* file;
        const char* packageId;
        const char* version;
    };
    static constexpr PackageData PACKAGE = {"Corvane", "MyApplication",
                                            "com.corvane.pictaro.wavelorn", "1.0.2"};

    struct WindowRequest {
        int width;  // 0: the whole screen
        int height;
        double frameRate;
        std::uint32_t color;
        int flags;  // FULLSCREEN | RESIZABLE | HARDWARE
        const char* title;
    };
    static constexpr WindowRequest WINDOW = {0, 0, 30.0, 0xFFFFFF, 1 | 4 | 8, "Pictaro Wavelorn"};

    // The class started on the stage; fixed when the program is built.
    static constexpr const char* MAIN_CLASS = "Wavelorn";

    // Sets the package data and opens the window; returns when the window is closed.
    static void main();
    // Called by the kit once the stage exists: top-left alignment, no scaling, then the main
    // class is started.
    static void onLoaded();
    // The asset of any manifest id through the getter that fits its type: a
    // shared_ptr<kit::BitmapData> (cached), a shared_ptr<kit::Sound> or a std::string.
    // Empty for an id that is not listed (without a trace line) or whose image or text file
    // cannot be read (after the getter's trace line); a sound whose file cannot be read is
    // still a sound, one that plays nothing.
    static std::any getAsset(const std::string& id);

    // Calls the class's static "main" when it has one; otherwise makes an instance and adds it
    // to the root container. An instance that cannot be made or is not a display object
    // raises "Invalid Cast" and nothing is added.
    static void startMainClass(const std::string& className);

    // This class as the class table knows it: the statics "main" and "getAsset".
    static kit::ClassRegistry::ClassInfo classInfo();
};

}  // namespace wavelorn
