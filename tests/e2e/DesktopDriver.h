#pragma once
// Drives the built program from outside, as a user at a desktop would: its own process, real
// X input (xdotool), screenshots of its window (ImageMagick's import) and the window manager's
// close request. For the end-to-end tests, which run under a virtual X server.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace e2e {

// Polls until done() holds or the time is up; true when it held.
bool waitFor(const std::function<bool()>& done, int timeoutMs, int pollMs = 100);

// An RGB picture, 8 bits a channel.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    bool empty() const { return rgb.empty(); }
    const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

struct Box {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// Any picture file ImageMagick reads; empty when it cannot be read.
Image readImage(const std::string& file);
bool writeImage(const Image& image, const std::string& file);

// How far apart two pictures of the same size are over the pixels `counted` accepts.
struct Difference {
    double meanPerChannel = 0;  // mean absolute difference of one channel
    int percentile999 = 0;  // the largest channel difference of a pixel, at the 99.9th percentile
    int largest = 0;
    long pixels = 0;
};
Difference compare(const Image& a, const Image& b, const std::function<bool(int, int)>& counted);
// Whether two pictures are the same within the box (exactly).
bool sameIn(const Image& a, const Image& b, const Box& box);

// The program, started in its own process with the given environment changes (an empty value
// unsets); standard error goes to `errorFile`, standard output to `outputFile`. The process is
// killed when this object goes, and when the test process dies.
class Program {
  public:
    Program(const std::string& path, const std::map<std::string, std::string>& environment,
            const std::string& outputFile, const std::string& errorFile);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Waits for the process to end; its exit status, or -1 when it did not end in time or was
    // ended by a signal (`how` says which).
    int waitForExit(int timeoutMs, std::string& how);

  private:
    pid_t pid_ = -1;
};

// One top-level window of the X server named by DISPLAY, found by its exact title.
class Window {
  public:
    // Waits for the window of the process; an empty id when it never came.
    static std::string find(const std::string& title, pid_t pid, int timeoutMs);

    explicit Window(std::string id) : id_(std::move(id)) {}
    const std::string& id() const { return id_; }

    // The pointer, in the window's coordinates.
    void moveTo(int x, int y) const;
    void press() const;
    void release() const;
    void click(int x, int y) const;
    // Press, move in steps along the straight line, release.
    void drag(int fromX, int fromY, int toX, int toY, int steps = 12) const;
    // Moves the pointer off the window, so that no cursor or hover sits on a screenshot.
    void parkPointer() const;

    // The window's picture now; empty when it could not be taken.
    Image shot() const;
    // Polls until two pictures taken `gapMs` apart are equal within the box, and returns the
    // later; empty when the window never stood still in time.
    Image settled(const Box& box, int timeoutMs, int gapMs = 300) const;

    // What a window manager sends when the user closes the window.
    bool requestClose() const;
    bool exists() const;

  private:
    std::string id_;
};

// Output of a shell command.
std::string run(const std::string& command);

}  // namespace e2e
