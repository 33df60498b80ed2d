/*
 * Prepares and tears down the shared environment for the shell's screen tests. SetUp builds a
 * fresh asset folder for each test, filled with solid-colour images at the sizes the header
 * declares plus one short sound, and points asset lookup there. It also shortens the download
 * timeouts, routes trace lines and opened links into the fixture's vectors, and creates a headless
 * stage. TearDown undoes each step, shutting the stage down first and restoring the saved download
 * limits. The frame helpers step the stage on its virtual clock, either a fixed number of frames
 * worked out from milliseconds or repeatedly, with short real sleeps, until a condition holds.
 */
#include "ShellFixture.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "foundation/AppSettings.h"
#include "foundation/Assets.h"
#include "foundation/SoundManager.h"
#include "kit/base/Trace.h"
#include "kit/net/Links.h"
#include "kit/net/Transfers.h"
#include "kit/stage/InputRouter.h"
#include "kit/stage/Lib.h"
#include "kit/stage/Multitouch.h"
#include "shell/ShellSettings.h"
#include "support/PatchedPng.h"

namespace shelltest {

namespace {

// Builds a mono 16-bit PCM WAV in memory and writes it out, creating parent folders first. At
// 22050 Hz, 200 ms gives 22050*200/1000 = 4410 samples, so the data chunk is 8820 bytes and the
// RIFF size field is 36 + 8820 = 8856.
void writeWav(const std::filesystem::path& file, int milliseconds) {
    const int rate = 22050;
    const int samples = rate * milliseconds / 1000;
    // Appends `v` low byte first in `bytes` bytes, as RIFF fields require; 16 written in 4 bytes
    // gives 10 00 00 00.
    auto le = [](std::string& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    std::string wav = "RIFF";
    le(wav, 36 + uint32_t(samples) * 2, 4);
    wav += "WAVEfmt ";
    le(wav, 16, 4);
    le(wav, 1, 2);
    le(wav, 1, 2);
    le(wav, rate, 4);
    // Byte rate and block align follow from one channel of 2-byte samples: 22050*2 = 44100 bytes
    // per second and 2 bytes per frame.
    le(wav, rate * 2, 4);
    le(wav, 2, 2);
    le(wav, 16, 2);
    wav += "data";
    le(wav, uint32_t(samples) * 2, 4);
    // A square wave that flips between two amplitudes every 25 samples; only the low two bytes of
    // each value are written.
    for (int i = 0; i < samples; ++i) le(wav, (i / 25) % 2 ? 0x2000 : 0xE000, 2);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << wav;
}

}  // namespace

void ShellFixture::SetUp() {
    // The last argument 0 keeps an audio driver already chosen in the environment; otherwise SDL's
    // dummy driver lets sound run without a device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Loopback traffic must not go to a proxy from the environment.
    for (const char* name :
         {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        unsetenv(name);
    // With no data server set, the screens must not go to the network at all.
    unsetenv(wavelorn::ShellSettings::DATA_SERVER_VARIABLE);

    // The process id plus a static counter gives each test its own folder, so successive tests and
    // parallel test processes do not share an asset tree.
    static std::atomic<int> counter{0};
    assets_ = std::filesystem::temp_directory_path() /
              ("shell-assets-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(assets_);
    // Asset state is reset before the root moves, and again in TearDown, so each test resolves
    // assets from this folder alone.
    wavelorn::Assets::reset();
    wavelorn::Assets::setAssetRoot(assets_.string());
    writeImage("assets/images/homeScreen.jpg", 32, 24);
    writeImage("assets/images/CrossPromo_BG.jpg", 32, 24);
    writeImage("assets/images/CrossPromo_Sticker.png", kStickerSize, kStickerSize);
    writeImage("assets/images/mainLogo.png", kLogoWidth, kLogoHeight);
    writeImage("assets/images/appTitle.png", kTitleWidth, kTitleHeight);
    for (const char* icon : {"Facebook", "Twitter", "Website"}) {
        writeImage(std::string("assets/images/ui_socialIcons_") + icon + ".png", kLinkIconSize,
                   kLinkIconSize);
    }
    writeImage("assets/images/ui_Play.png", kPlayWidth, kPlayHeight);
    writeImage("assets/images/CrossPromo_Footer.jpg", 1024, kFooterHeight);
    writeImage("assets/images/ui_Back.png", kBackSize, kBackSize);
    writeImage("assets/images/ui_Loading.png", kLoadingWidth, kLoadingHeight);
    writeImage("assets/images/ui_noInternet.png", kNoInternetWidth, kNoInternetHeight);
    writeWav(assets_ / "assets/sounds/pop.wav", 200);

    // The current limits are kept for TearDown. Only the two timeouts are shortened, so a request
    // to an unreachable address fails within about 3 s, well inside framesUntil's 8000 ms default.
    savedLimits_ = kit::downloadLimits();
    kit::DownloadLimits limits = savedLimits_;
    limits.connectTimeoutMs = 2000;
    limits.totalTimeoutMs = 3000;
    kit::setDownloadLimits(limits);
    // Both hooks capture `this`, so TearDown must clear them before the fixture goes away.
    kit::setTraceSink([this](const std::string& line) { traces.push_back(line); });
    kit::setUrlOpenerForTesting([this](const std::string& url) {
        opened.push_back(url);
        return openerSucceeds;
    });

    wavelorn::AppSettings::getInstance()->appName = "Wavelorn";
    kit::Multitouch::overrideForTesting(false);
    kit::Lib::createHeadless();
}

void ShellFixture::TearDown() {
    // The stage shuts down before the hooks, limits and asset folder are undone, so no frame runs
    // against a half-restored environment.
    kit::Lib::shutdown();
    kit::net::cancelAllTransfers();
    wavelorn::SoundManager::getInstance()->empty();
    kit::setUrlOpenerForTesting({});
    kit::setTraceSink({});
    kit::setDownloadLimits(savedLimits_);
    unsetenv(wavelorn::ShellSettings::DATA_SERVER_VARIABLE);
    wavelorn::Assets::reset();
    // Removal errors are ignored so that a file still held open cannot fail the test during
    // teardown.
    std::error_code ignored;
    std::filesystem::remove_all(assets_, ignored);
}

void ShellFixture::useServer() {
    // The server's address for an empty path becomes the data server for all later requests.
    useDataServer(server.url(""));
}

void ShellFixture::useDataServer(const std::string& address) {
    // Overwrites any earlier value because the last argument is 1; TearDown unsets it.
    setenv(wavelorn::ShellSettings::DATA_SERVER_VARIABLE, address.c_str(), 1);
}

void ShellFixture::writeImage(const std::string& id, int width, int height) {
    // One patch covers the whole image, so the picture is a single solid colour.
    testsupport::writePatchedPng(assets_ / id, width, height, {{0, 0, width, height, 0xFF3080C0}});
}

// Each pass steps one frame before checking `done`, so the condition sees that frame's effects.
// The 2 ms real sleep gives background transfers time to advance between frames.
bool ShellFixture::framesUntil(const std::function<bool()>& done, int deadlineMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    while (std::chrono::steady_clock::now() < end) {
        kit::Lib::step();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

void ShellFixture::framesFor(int realMs) {
    // The condition never holds, so this runs for the whole `realMs` of real time.
    framesUntil([] { return false; }, realMs);
}

bool ShellFixture::downloadsSettled() {
    // False when transfers are still pending after the default 8000 ms.
    return framesUntil([] { return kit::net::transfersPending() == 0; });
}

void ShellFixture::runFor(int ms) {
    // Rounds up at 30 frames per second: 1900 ms gives (57000 + 999) / 1000 = 57 frames, and 1 ms
    // still gives 1 frame.
    const int frames = (ms * 30 + 999) / 1000;
    kit::Lib::step(frames);
}

void ShellFixture::press(double x, double y) {
    kit::Lib::input().mouseDown(x, y);
}

void ShellFixture::move(double x, double y) {
    kit::Lib::input().mouseMove(x, y);
}

void ShellFixture::release(double x, double y) {
    kit::Lib::input().mouseUp(x, y);
}

bool ShellFixture::traced(const std::string& part) const {
    // Matches a substring of any captured line, not a whole line.
    for (const auto& line : traces)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

bool ShellFixture::onStage(const kit::DisplayObject* object) {
    // A null pointer counts as not on the stage.
    return object && object->stage() != nullptr;
}

}  // namespace shelltest
