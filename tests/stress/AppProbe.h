#pragma once
#include <string>
#include <vector>

#include "kit/display/DisplayObject.h"
#include "kit/geom/Rectangle.h"
#include "shell/Wavelorn.h"

namespace stress {

enum class Screen { Splash, Home, Scene, Promotion, None, Several };

const char* screenName(Screen screen);

// The screen the app shows: Several when more than one is on the stage, None when none is.
Screen shownScreen(const wavelorn::Wavelorn& app);

// The display object of a shown screen (the splash's container for the splash).
const kit::DisplayObject* screenObject(const wavelorn::Wavelorn& app, Screen screen);

// The stage's listeners whose owner is not inside `screen` (null: any owner is stray), one
// line each: the event type and who registered it.
std::vector<std::string> strayStageListeners(const kit::DisplayObject* screen);

// The stage's listener types, in a fixed order, each once.
std::vector<std::string> stageListenerTypes();

// Whether the scene's menu is open (it takes presses).
bool menuOpen(const wavelorn::Scene& scene);

// Something that a finger or the mouse can press on the shown screen, by name: a button, a
// tile, a placed object, or an area (the picture, the dimming).
struct Target {
    std::string name;
    kit::Rectangle box;  // in stage coordinates, within the stage
    double weight = 1;
};

// Everything pressable on the shown screen; "anywhere" always among them.
std::vector<Target> targetsOf(const wavelorn::Wavelorn& app, Screen screen);

// Every target name the storm must have pressed somewhere during a long enough run.
std::vector<std::string> everyTargetName();

}  // namespace stress
