#include "app/StartupTable.h"

#include "foundation/ApplicationMain.h"
#include "kit/base/ClassRegistry.h"
#include "shell/Wavelorn.h"

namespace wavelorn::app {

namespace {

void registerApplicationMain() {
    kit::ClassRegistry::registerClass(ApplicationMain::classInfo());
}

void registerMainClass() {
    kit::ClassRegistry::registerClass(Wavelorn::classInfo());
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
