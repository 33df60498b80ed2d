/*
 * Inspects the running app for a stress driver. It reports which screen is on stage, lists stage
 * listeners whose owner is not inside that screen, and builds weighted rectangles to tap on that
 * screen. Everything is read through kit::Lib::stage(); without a stage, the listener and target
 * lists come back empty. Each target's box is clipped to the stage, and targets whose box would be
 * empty are dropped.
 */
#include "AppProbe.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "kit/display/Stage.h"
#include "kit/stage/Lib.h"

namespace stress {

namespace {

// The buffer from __cxa_demangle is malloc'd and freed here; when demangling fails, the mangled
// name is used instead.
std::string typeName(const kit::Object& object) {
    int status = 0;
    char* readable = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : typeid(object).name();
    std::free(readable);
    return name;
}

// Example: a hidden named button gives its type, then "\"name\"", then " (off the display list)"
// when it has no parent.
std::string whoIs(const kit::Object* owner) {
    if (!owner) return "no owner";
    std::string who = typeName(*owner);
    if (const auto* object = dynamic_cast<const kit::DisplayObject*>(owner)) {
        if (!object->name().empty()) who += " \"" + object->name() + "\"";
        if (!object->parent()) who += " (off the display list)";
    }
    return who;
}

// The walk starts at the object itself, so the screen counts as inside itself.
bool inside(const kit::DisplayObject* object, const kit::DisplayObject* screen) {
    for (const kit::DisplayObject* at = object; at; at = at->parent())
        if (at == screen) return true;
    return false;
}

// The part of the object's bounds that lies on the stage; empty when off the stage.
kit::Rectangle onStageBox(const kit::DisplayObject& object) {
    const kit::Stage* stage = kit::Lib::stage();
    // Only this object's own visible flag is checked, not those of its ancestors.
    if (!stage || object.stage() != stage || !object.visible()) return {};
    const kit::Rectangle box = object.boundsIn(nullptr);
    return box.intersected(kit::Rectangle(0, 0, stage->stageWidth(), stage->stageHeight()));
}

void addTarget(std::vector<Target>& targets, const std::string& name,
               const std::shared_ptr<kit::DisplayObject>& object, double weight) {
    if (!object) return;
    const kit::Rectangle box = onStageBox(*object);
    // Empty boxes are skipped, so buttons that are off the stage never become targets.
    if (!box.isEmpty()) targets.push_back({name, box, weight});
}

// Every member of a group (tiles, placed objects) is a target of its own; together they
// weigh `weight`.
template <class List>
void addGroup(std::vector<Target>& targets, const std::string& name, const List& members,
              double weight) {
    std::vector<kit::Rectangle> boxes;
    for (const auto& member : members) {
        if (!member) continue;
        const kit::Rectangle box = onStageBox(*member);
        if (!box.isEmpty()) boxes.push_back(box);
    }
    // The weight is split over the members whose boxes are on the stage; for example, 12 over 4
    // visible tiles gives 3 each. With none visible, nothing is added and nothing is divided.
    for (const auto& box : boxes) targets.push_back({name, box, weight / double(boxes.size())});
}

}  // namespace

const char* screenName(Screen screen) {
    switch (screen) {
        case Screen::Splash:
            return "splash";
        case Screen::Home:
            return "home";
        case Screen::Scene:
            return "scene";
        case Screen::Promotion:
            return "promotion";
        case Screen::None:
            return "none";
        case Screen::Several:
            return "several";
    }
    // Reached only for a value outside the enum.
    return "?";
}

Screen shownScreen(const wavelorn::Wavelorn& app) {
    int shown = 0;
    Screen screen = Screen::None;
    auto count = [&](bool on, Screen which) {
        if (!on) return;
        ++shown;
        screen = which;
    };
    count(app.splashContainer && app.splashContainer->stage(), Screen::Splash);
    count(app.homeScreen && app.homeScreen->stage(), Screen::Home);
    count(app.scene && app.scene->stage(), Screen::Scene);
    count(app.promoScreen && app.promoScreen->stage(), Screen::Promotion);
    // Counting every screen lets overlaps show up; splash and home on stage together give Several,
    // and none on stage gives None.
    return shown > 1 ? Screen::Several : screen;
}

// None and Several give nullptr.
const kit::DisplayObject* screenObject(const wavelorn::Wavelorn& app, Screen screen) {
    switch (screen) {
        case Screen::Splash:
            return app.splashContainer.get();
        case Screen::Home:
            return app.homeScreen.get();
        case Screen::Scene:
            return app.scene.get();
        case Screen::Promotion:
            return app.promoScreen.get();
        default:
            return nullptr;
    }
}

std::vector<std::string> strayStageListeners(const kit::DisplayObject* screen) {
    std::vector<std::string> stray;
    const kit::Stage* stage = kit::Lib::stage();
    if (!stage) return stray;
    for (const auto& registration : stage->registrations()) {
        const auto* owner = dynamic_cast<const kit::DisplayObject*>(registration.owner);
        // Registrations owned by something inside the screen are expected. Any other registration
        // is reported, including owners that are not display objects and every registration when
        // screen is null.
        if (screen && owner && inside(owner, screen)) continue;
        stray.push_back("\"" + registration.type + "\" of " + whoIs(registration.owner));
    }
    return stray;
}

std::vector<std::string> stageListenerTypes() {
    std::vector<std::string> types;
    const kit::Stage* stage = kit::Lib::stage();
    if (!stage) return types;
    for (const auto& registration : stage->registrations())
        if (std::find(types.begin(), types.end(), registration.type) == types.end())
            types.push_back(registration.type);
    std::sort(types.begin(), types.end());
    return types;
}

bool menuOpen(const wavelorn::Scene& scene) {
    // The menu counts as open when its container takes mouse input.
    return scene.inAppMenuContainer && scene.inAppMenuContainer->mouseEnabled();
}

std::vector<Target> targetsOf(const wavelorn::Wavelorn& app, Screen screen) {
    std::vector<Target> targets;
    const kit::Stage* stage = kit::Lib::stage();
    if (!stage) return targets;
    // "anywhere" is always first, and the menu dimming target reuses its box, which is the whole
    // stage.
    targets.push_back(
        {"anywhere", kit::Rectangle(0, 0, stage->stageWidth(), stage->stageHeight()), 2});
    switch (screen) {
        case Screen::Home: {
            const auto& home = *app.homeScreen;
            addTarget(targets, "home: play", home.mainMenu, 3);
            addTarget(targets, "home: sticker", home.crossPromoButt, 2);
            addTarget(targets, "home: website", home.websiteIcon, 1);
            addTarget(targets, "home: twitter", home.twitterIcon, 1);
            addTarget(targets, "home: facebook", home.facebookIcon, 1);
            break;
        }
        case Screen::Scene: {
            const auto& scene = *app.scene;
            // While the menu is open, only its buttons and the dimming are offered; the break
            // skips every scene control.
            if (menuOpen(scene)) {
                addTarget(targets, "menu: save", scene.saveButt, 2);
                addTarget(targets, "menu: clear", scene.clearButt, 3);
                addTarget(targets, "menu: home", scene.backButt, 1);
                addTarget(targets, "menu: close", scene.closeButt, 3);
                targets.push_back({"menu: dimming", targets.front().box, 2});
                break;
            }
            addTarget(targets, "scene: menu", scene.menuButt, 3);
            addTarget(targets, "scene: background", scene.changeBackgroundButt, 1);
            addTarget(targets, "scene: foreground", scene.changeForegroundButt, 1);
            const auto& row = *scene.toolbar->objectsScroller;
            addTarget(targets, "strip: left arrow", row.arrowLeft, 2);
            addTarget(targets, "strip: right arrow", row.arrowRight, 2);
            addGroup(targets, "strip: tile", scene.toolbar->objects, 12);
            std::vector<std::shared_ptr<kit::DisplayObject>> placed;
            // Counting starts at 1, so child 0 of the scene container is never a target.
            for (int i = 1; i < scene.sceneContainer->numChildren(); ++i)
                placed.push_back(scene.sceneContainer->getChildAt(i));
            addGroup(targets, "scene: placed object", placed, 12);
            // The picture target is the stage area from y = 100 down to the bottom, added as it is
            // rather than through onStageBox.
            const double top = 100;
            targets.push_back(
                {"scene: picture",
                 kit::Rectangle(0, top, stage->stageWidth(), stage->stageHeight() - top), 4});
            break;
        }
        case Screen::Promotion: {
            const auto& promo = *app.promoScreen;
            addTarget(targets, "promotion: back", promo.backButt, 2);
            addTarget(targets, "promotion: scroller", promo.scrollContainer, 6);
            break;
        }
        default:
            break;
    }
    return targets;
}

std::vector<std::string> everyTargetName() {
    // Every name targetsOf can produce, 21 in all, in the order targetsOf first adds them.
    return {"anywhere",           "home: play",           "home: sticker",     "home: website",
            "home: twitter",      "home: facebook",       "menu: save",        "menu: clear",
            "menu: home",         "menu: close",          "menu: dimming",     "scene: menu",
            "scene: background",  "scene: foreground",    "strip: left arrow", "strip: right arrow",
            "strip: tile",        "scene: placed object", "scene: picture",    "promotion: back",
            "promotion: scroller"};
}

}  // namespace stress
