/*
 * Starts the program and gives untyped access to assets. main hands the package data and the
 * window request to the kit and registers onLoaded, which the kit calls once the stage exists.
 * onLoaded fixes the stage layout and then starts the main class by name through the class
 * registry. getAsset looks the id up in the manifest and sends it to the Assets getter that
 * matches its type. classInfo exposes main and getAsset to the registry so both can be called by
 * name.
 */
#include "foundation/ApplicationMain.h"

#include <string_view>

#include "foundation/Assets.h"
#include "foundation/manifest/AssetManifest.h"
#include "kit/base/Error.h"
#include "kit/display/DisplayObject.h"
#include "kit/stage/Lib.h"

namespace wavelorn {

void ApplicationMain::main() {
    kit::Lib::setPackage(PACKAGE.company, PACKAGE.file, PACKAGE.packageId, PACKAGE.version);
    kit::Lib::create(&ApplicationMain::onLoaded, WINDOW.width, WINDOW.height, WINDOW.frameRate,
                     WINDOW.color, WINDOW.flags, WINDOW.title, nullptr);
}

void ApplicationMain::onLoaded() {
    auto root = kit::Lib::current();
    // With no root or no stage, the layout step is skipped but the main class is still started;
    // startMainClass throws if it then needs a root to add an instance to.
    if (kit::Stage* stage = root ? root->stage() : nullptr) {
        stage->setAlign(kit::StageAlign::TOP_LEFT);
        stage->setScaleMode(kit::StageScaleMode::NO_SCALE);
    }
    startMainClass(MAIN_CLASS);
}

void ApplicationMain::startMainClass(const std::string& className) {
    const auto* cls = kit::ClassRegistry::resolveClass(className);
    if (cls) {
        // Only the first static named "main" is called, and the method returns without making an
        // instance.
        for (const std::string& name : kit::ClassRegistry::staticFieldNames(*cls)) {
            if (name != "main") continue;
            kit::ClassRegistry::call(kit::ClassRegistry::staticField(*cls, name), {});
            return;
        }
    }
    // An unresolved class name gives a null instance, which fails the cast below and raises
    // "Invalid Cast", the same as an instance that is not a display object.
    auto instance = cls ? kit::ClassRegistry::createInstance(*cls, {}) : nullptr;
    auto display = std::dynamic_pointer_cast<kit::DisplayObject>(instance);
    if (!display) throw kit::invalidCast();
    auto root = kit::Lib::current();
    if (!root) throw kit::Error("the stage has not been created");
    root->addChild(display);
}

std::any ApplicationMain::getAsset(const std::string& id) {
    for (const AssetEntry& entry : kAssetManifest) {
        // The size check rejects most ids before their contents are compared.
        if (entry.id.size() != id.size() || entry.id != std::string_view(id)) continue;
        switch (entry.type) {
            case AssetType::Image:
                // Every branch returns an empty any when its getter gives null, so callers test
                // has_value() and never get a null pointer wrapped inside.
                if (auto image = Assets::getBitmapData(id)) return image;
                return {};
            case AssetType::Sound:
            case AssetType::Music:
                if (auto sound = Assets::getSound(id)) return sound;
                return {};
            case AssetType::Text:
                // The text is unwrapped into a plain std::string, which is the type a
                // std::any_cast<std::string> on the result expects.
                if (auto text = Assets::getText(id)) return *text;
                return {};
        }
        // Reached only for a type value outside the four cases above.
        return {};
    }
    return {};
}

kit::ClassRegistry::ClassInfo ApplicationMain::classInfo() {
    kit::ClassRegistry::ClassInfo info;
    info.name = "ApplicationMain";
    info.statics.emplace_back("main", [](const kit::ClassRegistry::Args&) -> std::any {
        main();
        return {};
    });
    info.statics.emplace_back("getAsset", [](const kit::ClassRegistry::Args& args) -> std::any {
        // A missing or non-string first argument gives an empty result instead of throwing.
        if (args.empty()) return {};
        const auto* id = std::any_cast<std::string>(&args[0]);
        return id ? getAsset(*id) : std::any{};
    });
    return info;
}

}  // namespace wavelorn
