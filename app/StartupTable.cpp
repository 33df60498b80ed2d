#include "app/StartupTable.h"

#include "app/DemoScene.h"
#include "foundation/ApplicationMain.h"
#include "kit/base/ClassRegistry.h"

namespace wavelorn::app {

namespace {

void registerApplicationMain() {
    kit::ClassRegistry::registerClass(ApplicationMain::classInfo());
}

// Stands in for the main class under its name; it has no static "main", so start-up makes
// an instance and puts it on the stage.
void registerMainClass() {
    kit::ClassRegistry::ClassInfo cls;
    cls.name = ApplicationMain::MAIN_CLASS;
    cls.factory = [](const kit::ClassRegistry::Args&) -> std::shared_ptr<kit::Object> {
        return kit::make<DemoScene>();
    };
    kit::ClassRegistry::registerClass(std::move(cls));
}

}  // namespace

StartupTable startupTable() {
    StartupTable table;
    table.registrations = {registerApplicationMain, registerMainClass};
    // The app's statics are constants and empty tables, built before the entry runs and unable
    // to fail; a static that needs work at start-up is added here, in its place in the order.
    table.staticInitialisers = {};
    table.start = ApplicationMain::main;
    return table;
}

}  // namespace wavelorn::app
