#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kit/render/IntRect.h"

struct SDL_Window;
struct SDL_Surface;

namespace kit {

class InputRouter;

// The SDL window that shows the stage. The stage keeps its logical size; the window shows it
// scaled to fit and letterboxed, and pointer input is mapped back to stage coordinates.
// Presenting goes through SDL's window surface without the GL path, so the process stays
// single-threaded.
class Window {
  public:
    // Full screen unless KIT_WINDOWED is set, which asks for a plain window of stage size.
    Window(const std::string& title, int flags, int stageWidth, int stageHeight);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Dispatches pending input; false once the window has been closed.
    bool pumpEvents(InputRouter& input);
    // Shows the damaged parts of the frame (ARGB pixels of the stage's size); false when there
    // was nothing to show.
    bool present(const uint32_t* pixels, int width, int height, int stride,
                 const std::vector<IntRect>& damage);
    // True after the window changed size: the next frame must be presented whole.
    bool needsFullPresent() const { return fullPresent_; }
    bool touchDevicePresent() const;
    // Sleeps until input arrives, FrameLoop::wake is called or `ms` have passed.
    void waitForInput(int64_t ms);

  private:
    void updateLayout();
    double toStageX(double windowX) const { return (windowX - offsetX_) / scale_; }
    double toStageY(double windowY) const { return (windowY - offsetY_) / scale_; }

    SDL_Window* window_ = nullptr;
    int stageWidth_, stageHeight_;
    int windowWidth_ = 0, windowHeight_ = 0;
    double scale_ = 1;
    int offsetX_ = 0, offsetY_ = 0;
    bool fullPresent_ = true;
};

}  // namespace kit
