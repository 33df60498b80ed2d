#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"

namespace kit {

class InputRouter;
class FrameComposer;

namespace WindowFlags {
inline constexpr int FULLSCREEN = 1;
inline constexpr int BORDERLESS = 2;
inline constexpr int RESIZABLE = 4;
inline constexpr int HARDWARE = 8;
}  // namespace WindowFlags

struct PackageInfo {
    std::string company, file, packageId, version;
};

// The application's window, stage and frame loop.
class Lib {
  public:
    // Opens the window, builds the stage with `current()` on it, calls `onLoaded` once, then
    // runs frames at `frameRate` until the window is closed. The stage is always 1024x768;
    // a full-screen window shows it scaled to fit. Exceptions from callbacks propagate.
    static void create(std::function<void()> onLoaded, int width, int height, double frameRate,
                       uint32_t color, int flags, const std::string& title,
                       const void* icon = nullptr);

    static void setPackage(std::string company, std::string file, std::string packageId,
                           std::string version);
    static const PackageInfo& package();

    // The root container, on the stage.
    static std::shared_ptr<MovieClip> current();
    static Stage* stage();
    static InputRouter& input();
    // Milliseconds since the process started.
    static int getTimer();

    // Opens a web page with the desktop's URL opener (http and https only) as openWebLink
    // does: a refused address or an opener that cannot be started throws kit::Error, and the
    // call does not wait for the opener. `target` is accepted for compatibility.
    static void getURL(const std::string& url, const std::string& target = "");

    // A stage without a window, for tests: virtual clock at 0, frames run by `step`.
    static void createHeadless(int width = 1024, int height = 768, double frameRate = 30);
    // Advances the virtual clock by one frame interval and runs one frame, `frames` times.
    static void step(int frames = 1);
    // Drops the stage and everything on it (tests end every case with it).
    static void shutdown();
    static FrameComposer& composer();
};

}  // namespace kit
