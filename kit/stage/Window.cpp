#include "kit/stage/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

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

std::string lowered(const char* text) {
    std::string out = text ? text : "";
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// When no display can be reached, SDL falls back to drivers that draw into memory: the program
// would run on with a window that nobody can see. Those drivers are for tests, which name them.
bool showsNothingUnasked(const char* driver) {
    const std::string name = lowered(driver);
    if (name != "offscreen" && name != "dummy" && name != "evdev") return false;
    const std::string asked = lowered(std::getenv("SDL_VIDEODRIVER"));
    return asked.find(name) == std::string::npos;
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
    if (showsNothingUnasked(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw Error("cannot open the window: no display can be reached");
    }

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
    if (converted_) SDL_FreeSurface(converted_);
    FrameLoop::setWaker(nullptr);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

SDL_Surface* Window::surface() const {
    return SDL_GetWindowSurface(window_);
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
    scaler_.setLayout(stageWidth_, stageHeight_,
                      {offsetX_, offsetY_, int(std::lround(stageWidth_ * scale_)),
                       int(std::lround(stageHeight_ * scale_))});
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

SDL_Surface* Window::scaleTarget(SDL_Surface* window) {
    const Uint32 format = window->format->format;
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
        if (converted_) SDL_FreeSurface(converted_);
        converted_ = nullptr;
        return window;
    }
    if (!converted_ || converted_->w != window->w || converted_->h != window->h) {
        if (converted_) SDL_FreeSurface(converted_);
        converted_ =
            SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (converted_) SDL_SetSurfaceBlendMode(converted_, SDL_BLENDMODE_NONE);
    }
    return converted_;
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
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    if (!window) return false;
    SDL_Surface* target = scaleTarget(window);
    if (!target) return false;

    // The window pixels to write: all of them after a change of size, else those that show
    // what changed.
    updated_.clear();
    const IntRect place = scaler_.place();
    if (fullPresent_) {
        // Black bars where the stage leaves the window uncovered; a stage that fills the
        // window is not painted twice.
        if (!place.contains({0, 0, target->w, target->h}))
            SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        updated_.push_back({place.x, place.y, place.width, place.height});
    } else {
        for (const IntRect& r : damage)
            if (IntRect w = scaler_.windowPixelsOf(r); !w.isEmpty())
                updated_.push_back({w.x, w.y, w.width, w.height});
    }
    // The surface may be smaller than the layout thinks while a resize is on its way.
    const IntRect surface{0, 0, target->w, target->h};
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    for (SDL_Rect& r : updated_) {
        const IntRect w = IntRect{r.x, r.y, r.w, r.h}.intersected(surface);
        scaler_.scale(pixels, size_t(stride), static_cast<uint32_t*>(target->pixels),
                      size_t(target->pitch), w);
        r = {w.x, w.y, w.width, w.height};
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (fullPresent_) updated_.assign(1, SDL_Rect{0, 0, window->w, window->h});
    if (target != window)
        for (SDL_Rect r : updated_) SDL_BlitSurface(target, &r, window, &r);
    SDL_UpdateWindowSurfaceRects(window_, updated_.data(), int(updated_.size()));
    fullPresent_ = false;
    return true;
}

}  // namespace kit
