/*
 * Runs the startup table inside kit::runGuarded: every registration, then every static
 * initialiser, then start. An empty step throws nullFunctionPointer instead of being called.
 */
#include "foundation/ProcessEntry.h"

#include "kit/base/EntryGuard.h"
#include "kit/base/Error.h"

namespace wavelorn {

int runProcessEntry(const StartupTable& table) {
    return kit::runGuarded([&table] {
        for (const StartupStep& step : table.registrations) {
            if (!step) throw kit::nullFunctionPointer();
            step();
        }
        for (const StartupStep& step : table.staticInitialisers) {
            if (!step) throw kit::nullFunctionPointer();
            step();
        }
        if (!table.start) throw kit::nullFunctionPointer();
        table.start();
    });
}

}  // namespace wavelorn
