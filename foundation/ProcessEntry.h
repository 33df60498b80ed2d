#pragma once
#include <functional>
#include <vector>

namespace wavelorn {

using StartupStep = std::function<void()>;

// What the process entry runs, in order: every class registration, every static
// initialisation, then the start-up itself.
struct StartupTable {
    std::vector<StartupStep> registrations;
    std::vector<StartupStep> staticInitialisers;
    StartupStep start;
};

// Runs the table inside the entry's guard. An exception that escapes any step is written to
// standard output as "Error : <text>\n", the steps after it do not run, and the result is 1;
// otherwise 0.
int runProcessEntry(const StartupTable& table);

}  // namespace wavelorn
