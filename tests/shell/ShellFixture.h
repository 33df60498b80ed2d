#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LocalHttpServer.h"
#include "kit/display/DisplayObject.h"
#include "kit/display/Sprite.h"
#include "kit/net/DownloadLimits.h"

namespace shelltest {

// Sizes of the pictures the screens show, as the tests write them.
inline constexpr int kLogoWidth = 600, kLogoHeight = 100;
inline constexpr int kTitleWidth = 640, kTitleHeight = 190;
inline constexpr int kLinkIconSize = 60;
inline constexpr int kStickerSize = 152;
inline constexpr int kPlayWidth = 178, kPlayHeight = 112;
inline constexpr int kFooterHeight = 100;
inline constexpr int kBackSize = 64;
inline constexpr int kLoadingWidth = 320, kLoadingHeight = 110;
inline constexpr int kNoInternetWidth = 380, kNoInternetHeight = 220;

// A headless 1024x768 stage with the screens' pictures and sound in a fresh asset folder, a
// recorder in place of the desktop's URL opener, trace lines captured, and a local server
// that the data-server setting points at only when a test asks for it.
class ShellFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Points the data-server setting at the local server (or at `address`).
    void useServer();
    void useDataServer(const std::string& address);

    // Writes an image of the given size under an asset id.
    void writeImage(const std::string& id, int width, int height);

    // Frames on the virtual clock, with a short real pause each so downloads can progress,
    // until `done` holds or a generous real deadline passes; true when it held.
    static bool framesUntil(const std::function<bool()>& done, int deadlineMs = 8000);
    // Frames, as framesUntil, for the given real time.
    static void framesFor(int realMs);
    // Frames until no download is under way.
    static bool downloadsSettled();
    // Runs frames for the given number of (virtual) milliseconds.
    static void runFor(int ms);

    // Pointer input on the stage.
    static void press(double x, double y);
    static void move(double x, double y);
    static void release(double x, double y);

    bool traced(const std::string& part) const;
    // Whether `object` is on the stage.
    static bool onStage(const kit::DisplayObject* object);

    nettest::LocalHttpServer server;
    std::vector<std::string> opened;  // links handed to the URL opener
    bool openerSucceeds = true;
    std::vector<std::string> traces;

  private:
    std::filesystem::path assets_;
    kit::DownloadLimits savedLimits_;
};

}  // namespace shelltest
