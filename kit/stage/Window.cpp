#include "kit/stage/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kit/base/Error.h"
#include "kit/base/FrameLoop.h"
#include "kit/stage/InputRouter.h"
#include "kit/stage/Lib.h"

namespace kit {

namespace {
// Ends a waitForInput from any thread: SDL's event queue takes pushes from other threads.
void pushWakeEvent() {
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
}
}  // namespace

Window::Window(const std::string& title, int flags, int stageWidth, int stageHeight)
    : stageWidth_(stageWidth), stageHeight_(stageHeight) {
    // The kit raises the primary finger's mouse events itself; SDL's own emulation in either
    // direction would deliver every touch twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    // SDL asks the desktop's message bus about input methods and the screensaver. Without a
    // session bus (a bare X server, a kiosk) the bus library would try to start one, spawning
    // a helper on every start for nothing; say instead that there is none.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    // The kit takes no text input, yet SDL opens the X input method at start, and Xlib then
    // parses the locale's whole compose table (thousands of lines) before the first picture.
    // An empty table is all the kit needs.
    if (!std::getenv("XCOMPOSEFILE")) setenv("XCOMPOSEFILE", "/dev/null", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw Error(std::string("cannot start the video system: ") + SDL_GetError());

    const char* windowed = std::getenv("KIT_WINDOWED");
    bool fullscreen =
        (flags & WindowFlags::FULLSCREEN) && !(windowed && *windowed && *windowed != '0');
    Uint32 sdlFlags = SDL_WINDOW_SHOWN;
    if (fullscreen) sdlFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (flags & WindowFlags::RESIZABLE) sdlFlags |= SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               stageWidth, stageHeight, sdlFlags);
    if (!window_) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw Error("cannot open the window: " + why);
    }
    updateLayout();
    FrameLoop::setWaker(&pushWakeEvent);
}

Window::~Window() {
    FrameLoop::setWaker(nullptr);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::touchDevicePresent() const {
    return SDL_GetNumTouchDevices() > 0;
}

void Window::waitForInput(int64_t ms) {
    SDL_WaitEventTimeout(nullptr, int(std::clamp<int64_t>(ms, 0, 60000)));
}

void Window::updateLayout() {
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    scale_ = std::min(double(windowWidth_) / stageWidth_, double(windowHeight_) / stageHeight_);
    if (!(scale_ > 0)) scale_ = 1;
    offsetX_ = int(std::lround((windowWidth_ - stageWidth_ * scale_) / 2));
    offsetY_ = int(std::lround((windowHeight_ - stageHeight_ * scale_) / 2));
    fullPresent_ = true;
}

bool Window::pumpEvents(InputRouter& input) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    ev.window.event == SDL_WINDOWEVENT_EXPOSED)
                    updateLayout();
                else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    input.releaseAllFingers();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                    input.mouseDown(toStageX(ev.button.x), toStageY(ev.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                    input.mouseUp(toStageX(ev.button.x), toStageY(ev.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which != SDL_TOUCH_MOUSEID)
                    input.mouseMove(toStageX(ev.motion.x), toStageY(ev.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are normalised to the window.
                double x = toStageX(ev.tfinger.x * windowWidth_);
                double y = toStageY(ev.tfinger.y * windowHeight_);
                int64_t finger = int64_t(ev.tfinger.fingerId) ^ (int64_t(ev.tfinger.touchId) << 32);
                if (ev.type == SDL_FINGERDOWN)
                    input.touchBegin(finger, x, y);
                else if (ev.type == SDL_FINGERMOTION)
                    input.touchMove(finger, x, y);
                else
                    input.touchEnd(finger, x, y);
                break;
            }
            default:
                break;
        }
    }
    return true;
}

bool Window::present(const uint32_t* pixels, int width, int height, int stride,
                     const std::vector<IntRect>& damage) {
    if (!pixels || width <= 0 || height <= 0) return false;
    if (width != stageWidth_ || height != stageHeight_) {
        stageWidth_ = width;
        stageHeight_ = height;
        updateLayout();
    }
    if (damage.empty() && !fullPresent_) return false;
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return false;
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), stageWidth_, stageHeight_,
                                           32, stride, SDL_PIXELFORMAT_ARGB8888);
    if (!frame) return false;
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);

    std::vector<SDL_Rect> updated;
    if (fullPresent_ || scale_ != 1.0) {
        SDL_Rect dst{offsetX_, offsetY_, int(std::lround(stageWidth_ * scale_)),
                     int(std::lround(stageHeight_ * scale_))};
        // Black bars where the stage leaves the window uncovered; a stage that fills the
        // window is not painted twice.
        const bool covers = dst.x <= 0 && dst.y <= 0 && dst.x + dst.w >= windowWidth_ &&
                            dst.y + dst.h >= windowHeight_;
        if (fullPresent_ && !covers)
            SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        if (scale_ == 1.0)
            SDL_BlitSurface(frame, nullptr, target, &dst);
        else
            SDL_BlitScaled(frame, nullptr, target, &dst);
        updated.push_back(fullPresent_ ? SDL_Rect{0, 0, windowWidth_, windowHeight_} : dst);
    } else {
        for (const IntRect& r : damage) {
            SDL_Rect src{r.x, r.y, r.width, r.height};
            SDL_Rect dst{src.x + offsetX_, src.y + offsetY_, src.w, src.h};
            SDL_BlitSurface(frame, &src, target, &dst);
            updated.push_back(dst);
        }
    }
    SDL_FreeSurface(frame);
    SDL_UpdateWindowSurfaceRects(window_, updated.data(), int(updated.size()));
    fullPresent_ = false;
    return true;
}

}  // namespace kit
