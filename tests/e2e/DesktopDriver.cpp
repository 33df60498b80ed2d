/*
 * Drives the app for end-to-end tests on an X11 desktop. Program starts it as a child process with
 * a chosen environment and reaps it. Window finds its window by pid and title with xdotool, and
 * sends it pointer input, screenshots and a close request. The free functions read, write and
 * compare images as binary PPM through ImageMagick. waitFor is the shared polling loop behind the
 * window search, the exit wait and the wait for a still screen.
 */
#include "DesktopDriver.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

// The process environment, copied for the child before the fork.
extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Wraps text in single quotes for the shell and turns each quote into '\'', so it's becomes
// 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A binary PPM (P6, maxval 255) as ImageMagick writes it.
Image parsePpm(const std::string& data) {
    Image image;
    size_t at = 0;
    // Skips white space and "#" comments up to the line end, then returns the next word; at the
    // end of the data it returns an empty string.
    auto token = [&]() -> std::string {
        while (at < data.size()) {
            if (data[at] == '#') {
                while (at < data.size() && data[at] != '\n') ++at;
            } else if (std::isspace(static_cast<unsigned char>(data[at]))) {
                ++at;
            } else {
                break;
            }
        }
        const size_t start = at;
        while (at < data.size() && !std::isspace(static_cast<unsigned char>(data[at]))) ++at;
        return data.substr(start, at - start);
    };
    // Any header fault returns the image as default-constructed.
    if (token() != "P6") return image;
    const int width = std::atoi(token().c_str());
    const int height = std::atoi(token().c_str());
    if (token() != "255" || width <= 0 || height <= 0) return image;
    ++at;  // the one white-space byte before the pixels
    const size_t bytes = static_cast<size_t>(width) * height * 3;
    // A short pixel block also returns the untouched image; a 2 by 1 image needs 6 bytes.
    if (data.size() < at + bytes) return image;
    image.width = width;
    image.height = height;
    image.rgb.assign(data.begin() + static_cast<long>(at),
                     data.begin() + static_cast<long>(at + bytes));
    return image;
}

std::string readCommand(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        // Output is appended until fread returns 0; a failed popen gives an empty string.
        char buffer[1 << 16];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

}  // namespace

std::string run(const std::string& command) {
    return readCommand(command);
}

// Polls until done holds or the time runs out, then checks once more, so a zero timeout still
// checks once; a pollMs of 0 polls without a pause.
bool waitFor(const std::function<bool()>& done, int timeoutMs, int pollMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end) {
        if (done()) return true;
        pause(pollMs);
    }
    return done();
}

Image readImage(const std::string& file) {
    // convert writes any format it reads as 8-bit PPM on stdout; an unreadable file gives no
    // output and so an empty image.
    return parsePpm(readCommand("convert " + quoted(file) + " -depth 8 ppm:- 2>/dev/null"));
}

bool writeImage(const Image& image, const std::string& file) {
    if (image.empty()) return false;
    // Writes a PPM beside the target and lets convert choose the format from the target's
    // extension; the PPM is removed whether or not convert succeeds.
    const std::string ppm = file + ".ppm";
    FILE* f = std::fopen(ppm.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", image.width, image.height);
    std::fwrite(image.rgb.data(), 1, image.rgb.size(), f);
    std::fclose(f);
    const int status = std::system(("convert " + quoted(ppm) + " " + quoted(file)).c_str());
    std::remove(ppm.c_str());
    return status == 0;
}

Difference compare(const Image& a, const Image& b, const std::function<bool(int, int)>& counted) {
    Difference d;
    if (a.width != b.width || a.height != b.height) {
        d.meanPerChannel = 255;
        d.percentile999 = d.largest = 255;
        return d;
    }
    std::vector<long> histogram(256, 0);
    long total = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (!counted(x, y)) continue;
            const uint8_t* p = a.at(x, y);
            const uint8_t* q = b.at(x, y);
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                // The histogram files each pixel under its worst channel difference, while the
                // mean averages all three channels.
                const int diff = std::abs(int(p[c]) - int(q[c]));
                total += diff;
                worst = std::max(worst, diff);
            }
            ++histogram[worst];
            ++d.pixels;
        }
    }
    if (d.pixels == 0) return d;
    d.meanPerChannel = double(total) / (3.0 * double(d.pixels));
    long seen = 0;
    bool percentileFound = false;
    for (int v = 0; v < 256; ++v) {
        seen += histogram[v];
        // percentile999 is the smallest worst-channel difference that covers at least 99.9% of the
        // counted pixels; with 1000 pixels, that is the 999th in order.
        if (!percentileFound && seen >= long(double(d.pixels) * 0.999)) {
            d.percentile999 = v;
            percentileFound = true;
        }
        if (histogram[v] > 0) d.largest = v;
    }
    return d;
}

bool sameIn(const Image& a, const Image& b, const Box& box) {
    if (a.empty() || b.empty() || a.width != b.width || a.height != b.height) return false;
    const int x0 = std::max(0, box.x), x1 = std::min(a.width, box.x + box.w);
    const int y0 = std::max(0, box.y), y1 = std::min(a.height, box.y + box.h);
    for (int y = y0; y < y1; ++y) {
        if (std::memcmp(a.at(x0, y), b.at(x0, y), static_cast<size_t>(x1 - x0) * 3) != 0)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

Program::Program(const std::string& path, const std::map<std::string, std::string>& environment,
                 const std::string& outputFile, const std::string& errorFile) {
    // Everything the child needs is made before the fork: the test's server threads may hold
    // the allocator's lock at that moment, so the child only opens, duplicates and executes.
    std::vector<std::string> variables;
    // Inherited variables whose names the test sets are dropped, so an empty value in environment
    // removes the variable from the child.
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (!environment.count(variable.substr(0, variable.find('='))))
            variables.push_back(variable);
    }
    for (const auto& [name, value] : environment) {
        if (!value.empty()) variables.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    // envp points into variables, so variables must stay alive until execve.
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string program = path;
    std::string name = "wavelorn";
    char* const argv[] = {name.data(), nullptr};

    pid_ = fork();
    // The parent returns with the child's pid; a failed fork leaves -1, which the destructor and
    // waitForExit treat as not running.
    if (pid_ != 0) return;
    // The child: never outlive the test.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) dup2(out, 1);
    if (err >= 0) dup2(err, 2);
    // 126 marks a failed chdir and 127 a failed exec, apart from the app's own exit statuses.
    if (chdir("/") != 0) _exit(126);
    execve(program.c_str(), argv, envp.data());
    _exit(127);
}

Program::~Program() {
    // Kills and reaps a child that is still running, so no stray app outlives the Program.
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

int Program::waitForExit(int timeoutMs, std::string& how) {
    if (pid_ <= 0) {
        how = "not running";
        return -1;
    }
    int status = 0;
    pid_t ended = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs.
    waitFor([&] { return (ended = waitpid(pid_, &status, WNOHANG)) != 0; }, timeoutMs, 50);
    if (ended != pid_) {
        how = "still running";
        return -1;
    }
    // Marks the child as reaped, so the destructor neither kills it nor waits for it.
    pid_ = -1;
    if (WIFEXITED(status)) {
        how = "exited with status " + std::to_string(WEXITSTATUS(status));
        return WEXITSTATUS(status);
    }
    how = WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                              : "ended abnormally";
    return -1;
}

// ---------------------------------------------------------------------------------------------

std::string Window::find(const std::string& title, pid_t pid, int timeoutMs) {
    std::string id;
    waitFor(
        [&] {
            // The anchored pattern matches the whole window name, and only the first id found is
            // kept.
            id = readCommand("xdotool search --pid " + std::to_string(pid) + " --name " +
                             quoted("^" + title + "$") + " 2>/dev/null | head -1");
            // Strips the trailing newline; empty output leaves id empty and the polling goes on.
            id.erase(id.find_last_not_of(" \n") + 1);
            return !id.empty();
        },
        timeoutMs, 200);
    return id;
}

void Window::moveTo(int x, int y) const {
    run("xdotool mousemove --window " + id_ + " " + std::to_string(x) + " " + std::to_string(y));
}

void Window::press() const {
    run("xdotool mousedown 1");
}

void Window::release() const {
    run("xdotool mouseup 1");
}

// The pauses let the app see each event on its own.
void Window::click(int x, int y) const {
    moveTo(x, y);
    pause(80);
    press();
    pause(80);
    release();
}

void Window::drag(int fromX, int fromY, int toX, int toY, int steps) const {
    moveTo(fromX, fromY);
    pause(80);
    press();
    pause(150);
    for (int i = 1; i <= steps; ++i) {
        // Integer steps land on the target at the last step; from 0 to 10 in 4 steps the pointer
        // moves to 2, 5, 7 and 10.
        moveTo(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
        pause(40);
    }
    pause(150);
    release();
}

void Window::parkPointer() const {
    // The screen's corner, outside the window (which the test command's server places away
    // from it).
    run("xdotool mousemove 0 0");
}

Image Window::shot() const {
    return parsePpm(readCommand("import -window " + id_ + " -depth 8 ppm:- 2>/dev/null"));
}

Image Window::settled(const Box& box, int timeoutMs, int gapMs) const {
    Image before = shot();
    Image after;
    // The gap is taken inside the check, so the poll itself has no pause; an empty image means no
    // two shots taken gapMs apart agreed within the box in time.
    const bool still = waitFor(
        [&] {
            pause(gapMs);
            after = shot();
            const bool same = sameIn(before, after, box);
            before = after;
            return same;
        },
        timeoutMs, 0);
    return still ? after : Image{};
}

bool Window::requestClose() const {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const ::Window window = std::strtoul(id_.c_str(), nullptr, 10);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // A WM_DELETE_WINDOW message under WM_PROTOCOLS asks the app to close, as its close button
    // would.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    // True only means that the event was sent, not that the window closed.
    return sent != 0;
}

bool Window::exists() const {
    return !readCommand("xdotool getwindowname " + id_ + " 2>/dev/null").empty();
}

}  // namespace e2e
