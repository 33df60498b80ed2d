#pragma once
#include <functional>

namespace kit {

// Runs the process's start-up and main loop. An exception that escapes is written to standard
// output as "Error : <value>\n" and the result is 1; otherwise 0. Registration and static
// initialisation belong inside `body`, so that their failures are reported the same way.
int runGuarded(const std::function<void()>& body);

}  // namespace kit
