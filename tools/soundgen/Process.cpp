/*
 * Runs a child program with three close-on-exec pipes wired to its standard streams, then drives
 * all three from one poll loop. Input is written in non-blocking pieces while output and error are
 * read as they arrive, so neither side stalls on a full pipe. The loop ends only once every pipe
 * end is closed. The child is then reaped, and its exit status and collected error text fill in
 * the result.
 */
#include "tools/soundgen/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace soundgen {

namespace {

// Pipes are close-on-exec so that a program started by another thread never holds our ends.
struct Pipe {
    int read = -1;
    int write = -1;
    bool open() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        read = fds[0];
        write = fds[1];
        return true;
    }
    // Closing sets the descriptor to -1, which is the mark every loop check uses for a finished
    // stream; closing it twice does nothing more.
    static void close(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    ~Pipe() {
        close(read);
        close(write);
    }
};

bool readSome(int& fd, Bytes& into) {
    std::uint8_t chunk[65536];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n > 0) {
        into.insert(into.end(), chunk, chunk + n);
        return true;
    }
    // An interrupted read keeps the stream open, but end of file (zero) or any other error closes
    // it, and that is how the poll loop learns the stream is done.
    if (n < 0 && errno == EINTR) return true;
    Pipe::close(fd);
    return false;
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& argv,
                         std::span<const std::uint8_t> input) {
    ProcessResult result;
    Pipe in, out, err;
    if (argv.empty() || !in.open() || !out.open() || !err.open()) {
        result.error = "cannot set up pipes";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        result.error = "cannot run " + argv[0] + ": " + std::strerror(spawned);
        return result;
    }
    result.started = true;
    // The child holds its own copies now, so ours must close, or the read ends would never see end
    // of file.
    Pipe::close(in.read);
    Pipe::close(out.write);
    Pipe::close(err.write);

    std::size_t written = 0;
    // With nothing to send, closing stdin at once gives the child end of file straight away.
    if (input.empty()) Pipe::close(in.write);
    if (in.write >= 0) fcntl(in.write, F_SETFL, O_NONBLOCK);
    Bytes errors;
    while (out.read >= 0 || err.read >= 0 || in.write >= 0) {
        pollfd fds[3] = {{in.write, POLLOUT, 0}, {out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
        if (poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (in.write >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = ::write(in.write, input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size())
                Pipe::close(in.write);
        }
        if (out.read >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
            readSome(out.read, result.output);
        if (err.read >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR)))
            readSome(err.read, errors);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.error.assign(errors.begin(), errors.end());
    return result;
}

}  // namespace soundgen
