// Process entry: registration, static initialisation and start-up, all inside the entry's
// guard, which reports a failure on standard output and exits with status 1.
#include "app/StartupTable.h"
#include "foundation/ProcessEntry.h"

int main() {
    return wavelorn::runProcessEntry(wavelorn::app::startupTable());
}
