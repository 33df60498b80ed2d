/*
 * Works out the data server once per call, from the environment variable or the built-in constant,
 * and joins paths under it. Callers get either an http or https base with no trailing slash, or an
 * empty string that stands for no server.
 */
#include "shell/ShellSettings.h"

#include <cstdlib>

#include "kit/base/Trace.h"
#include "shell/WebAddress.h"

namespace wavelorn::ShellSettings {

std::string dataServer() {
    const char* fromEnvironment = std::getenv(DATA_SERVER_VARIABLE);
    std::string server =
        fromEnvironment && *fromEnvironment ? std::string(fromEnvironment) : DATA_SERVER;
    if (server.empty()) return {};
    if (!isWebAddress(server)) {
        kit::trace("The data server is not an http or https address, so none is used: " + server);
        return {};
    }
    while (!server.empty() && server.back() == '/') server.pop_back();
    return server;
}

std::string dataAddress(const std::string& server, const std::string& path) {
    if (server.empty()) return {};
    return server + "/" + path;
}

}  // namespace wavelorn::ShellSettings
