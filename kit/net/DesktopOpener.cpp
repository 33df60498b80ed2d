/*
 * Starts the link opener program as a child process without waiting for it, and keeps each child's
 * process id and address in a process-wide list. On each frame, collectEnded polls every listed
 * child with a non-blocking waitpid and drops the ones that have ended. It writes a trace line for
 * any child that did not exit with status zero. The frame step asks for frames only while some
 * opener is still listed, so idle frames cost nothing here.
 */
#include "kit/net/DesktopOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "kit/base/Trace.h"

extern char** environ;

namespace kit::net {
namespace {

constexpr const char* kOpenerProgram = "xdg-open";

struct RunningOpener {
    pid_t pid;
    std::string url;
};

// A function-local static, built on first use; no lock guards it.
std::vector<RunningOpener>& running() {
    static std::vector<RunningOpener> openers;
    return openers;
}

std::string exitDescription(int status) {
    if (WIFEXITED(status)) return "it ended with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "it was ended by signal " + std::to_string(WTERMSIG(status));
    return "it ended abnormally";
}

void collectEnded() {
    std::erase_if(running(), [](const RunningOpener& opener) {
        int status = 0;
        // With WNOHANG, waitpid returns 0 at once for a child still running, and that child stays
        // listed.
        const pid_t ended = ::waitpid(opener.pid, &status, WNOHANG);
        if (ended == 0) return false;
        if (ended < 0) return errno != EINTR;  // already collected elsewhere: nothing to say
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            trace("The desktop could not open a link (" + std::string(kOpenerProgram) + ": " +
                  exitDescription(status) + "): " + opener.url.substr(0, 200));
        }
        return true;
    });
}

}  // namespace

std::optional<std::string> startDesktopOpener(const std::string& url) {
    // Copied, because argv needs writable char pointers while url is const.
    std::string program = kOpenerProgram;
    std::string argument = url;
    char* const argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The opener starts in a process of its own, so the frame goes on at once; a missing
    // program is reported here, since posix_spawnp returns the failure of its exec.
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        return "the desktop's link opener (" + program +
               ") could not be started: " + std::strerror(error);
    }
    running().push_back({pid, url});
    return std::nullopt;
}

FrameStep openerFrameStep() {
    // Due at the current time while any opener is listed, so frames keep coming until it is
    // collected; otherwise nothing is due.
    return {"openers", [](int64_t) { collectEnded(); }, nullptr,
            [](int64_t now) { return running().empty() ? FrameLoop::kNothingDue : now; }};
}

std::size_t openersRunning() {
    return running().size();
}

}  // namespace kit::net
