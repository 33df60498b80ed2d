#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kit/render/IntRect.h"
#include "kit/stage/FrameScaler.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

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
    // Shows the damaged parts of the frame (ARGB pixels of the stage's size): only the window
    // pixels that show them are scaled and sent, whatever the window's size. After the window
    // changed size or was uncovered, the whole frame is shown, whatever the damage: the frame
    // must hold every pixel, as the composer's does. False when there was nothing to show.
    bool present(const uint32_t* pixels, int width, int height, int stride,
                 const std::vector<IntRect>& damage);
    bool touchDevicePresent() const;
    // The window's pixels as presented (null when SDL has none to give).
    SDL_Surface* surface() const;
    // Sleeps until input arrives, FrameLoop::wake is called or `ms` have passed.
    void waitForInput(int64_t ms);

  private:
    void updateLayout();
    // Where the scaled frame is written: the window surface itself when it takes 32-bit
    // pixels as the frame holds them, else a kept surface converted by the blit afterwards.
    SDL_Surface* scaleTarget(SDL_Surface* window);
    double toStageX(double windowX) const { return (windowX - offsetX_) / scale_; }
    double toStageY(double windowY) const { return (windowY - offsetY_) / scale_; }

    SDL_Window* window_ = nullptr;
    int stageWidth_, stageHeight_;
    int windowWidth_ = 0, windowHeight_ = 0;
    double scale_ = 1;
    int offsetX_ = 0, offsetY_ = 0;
    bool fullPresent_ = true;
    FrameScaler scaler_;
    SDL_Surface* converted_ = nullptr;  // the window's size, for windows of other formats
    std::vector<SDL_Rect> updated_;
};

}  // namespace kit
