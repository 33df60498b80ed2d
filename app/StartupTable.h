#pragma once
#include "foundation/ProcessEntry.h"

namespace wavelorn::app {

// Every class the program registers, its static initialisation and its start-up, in the
// order the process entry runs them.
StartupTable startupTable();

}  // namespace wavelorn::app
