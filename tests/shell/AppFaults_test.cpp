// The whole app under faults from outside: a data server that is down, slow, failing or
// hostile, a folder that cannot take a saved picture, an audio device that cannot open. Each
// time the app goes on (every screen can still be reached and the picture still works), one
// trace line names each fault, and no file is left half-written or replaced.
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "AppFixture.h"
#include "LocalHttpServer.h"
#include "TestImages.h"
#include "kit/base/Date.h"
#include "kit/io/MediaFolder.h"
#include "kit/media/SoundSystem.h"
#include "kit/net/DownloadLimits.h"
#include "kit/net/Transfers.h"
#include "kit/stage/Lib.h"
#include "scene/PictureFile.h"
#include "shell/ShellSettings.h"
#include "support/ScopedVariable.h"

namespace {

namespace fs = std::filesystem;
using nettest::LocalHttpServer;
using nettest::Reply;
using shelltest::AppFixture;

const std::string kDocument = "/pictaro/promoButtData.xml";
const std::string kList = "/pictaro/appData.xml";
const std::string kFooter = "/pictaro/images/CrossPromo_Footer.jpg";
constexpr int kBuiltInStickerSize = 152;
constexpr int kBuiltInFooterHeight = 90;
constexpr int kDownloadedFooterHeight = 80;
// The flow below shows the home screen three times (each asks for the sticker document) and
// the cross-promotion screen once (the list, its icons and the footer).
constexpr int kHomeShows = 3;

// The whole app with a data server of the test's own on 127.0.0.1, short download timeouts,
// and frames run against real time while downloads are under way.
class AppUnderFaults : public AppFixture {
  protected:
    void SetUp() override {
        // Loopback traffic must not go to a proxy from the environment.
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(name);
        savedLimits_ = kit::downloadLimits();
        kit::DownloadLimits limits = savedLimits_;
        limits.connectTimeoutMs = 2000;
        limits.totalTimeoutMs = 1500;
        kit::setDownloadLimits(limits);
        AppFixture::SetUp();
    }
    void TearDown() override {
        AppFixture::TearDown();
        ::unsetenv(wavelorn::ShellSettings::DATA_SERVER_VARIABLE);
        kit::setDownloadLimits(savedLimits_);
    }

    static void useDataServer(const std::string& address) {
        ::setenv(wavelorn::ShellSettings::DATA_SERVER_VARIABLE, address.c_str(), 1);
    }

    // Frames on the virtual clock with a short real pause each, so that downloads progress,
    // until `done` holds or a generous real deadline passes.
    static bool framesUntil(const std::function<bool()>& done, int deadlineMs = 30000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
        while (std::chrono::steady_clock::now() < end) {
            step();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // The home screen is up with its sticker settled (built-in or downloaded), nothing under
    // way, and every entrance over.
    void settleHome(const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(app->homeScreen->parent(), app.get());
        ASSERT_TRUE(framesUntil([this] {
            return app->homeScreen->crossPromoButt->parent() != nullptr &&
                   kit::net::transfersPending() == 0;
        })) << "the sticker never settled";
        runFor(3600);
    }

    // What the cross-promotion screen settled on.
    struct PromoOutcome {
        bool noConnection = false;
        int icons = 0;
        double footerHeight = 0;
    };

    PromoOutcome settlePromo() {
        const auto& promo = app->promoScreen;
        const bool settled = framesUntil([&] {
            const bool shown = promo->loadingBmp == nullptr || promo->noInternet->parent();
            return shown && kit::net::transfersPending() == 0;
        });
        EXPECT_TRUE(settled) << "the cross-promotion screen never settled";
        PromoOutcome outcome;
        outcome.noConnection = promo->noInternet && promo->noInternet->parent() != nullptr;
        for (const auto& child : promo->scrollContainer->children())
            if (child != promo->scrollBG) ++outcome.icons;
        outcome.footerHeight = promo->footerBmp->height();
        return outcome;
    }

    // A creature dragged from the strip into the picture stays there.
    void dragACreatureIn() {
        const auto& tile = app->scene->toolbar->objects.at(0);
        const kit::Point from = tile->localToGlobal({tile->width() * 0.5, tile->height() * 0.5});
        const int before = app->scene->sceneContainer->numChildren();
        press(from);
        move({500, 400});
        lift({500, 400});
        EXPECT_EQ(app->scene->sceneContainer->numChildren(), before + 1);
        step(5);
    }

    void enterTheScene() {
        tap(centreOf(*app->homeScreen->mainMenu));
        ASSERT_EQ(app->scene->stage(), kit::Lib::stage()) << "the play button led nowhere";
        step(20);
    }

    void openTheSceneMenu() {
        tap(centreOf(*app->scene->menuButt));
        runFor(600);
    }

    // The menu's home button, from the open menu.
    void leaveTheScene() {
        tap(centreOf(*app->scene->backButt));
        ASSERT_EQ(app->scene->stage(), nullptr) << "the scene's home button led nowhere";
    }

    // Splash, home, cross-promotion, home, the scene with a creature, home.
    PromoOutcome runThroughEveryScreen() {
        start();
        passSplash();
        settleHome("after the splash");
        tap(centreOf(*app->homeScreen->crossPromoButt));
        EXPECT_EQ(app->promoScreen->stage(), kit::Lib::stage()) << "the sticker led nowhere";
        const PromoOutcome outcome = settlePromo();
        tap(centreOf(*app->promoScreen->backButt));
        EXPECT_EQ(app->promoScreen->stage(), nullptr) << "the back button led nowhere";
        settleHome("back from the cross-promotion screen");
        enterTheScene();
        dragACreatureIn();
        openTheSceneMenu();
        leaveTheScene();
        settleHome("back from the scene");
        return outcome;
    }

    // Lines that hold every one of `parts`.
    int tracesWith(const std::vector<std::string>& parts) const {
        return int(std::count_if(traces.begin(), traces.end(), [&](const std::string& line) {
            return std::all_of(parts.begin(), parts.end(), [&](const std::string& part) {
                return line.find(part) != std::string::npos;
            });
        }));
    }

    std::string allTraces() const {
        std::string all;
        for (const auto& line : traces) all += "\n  " + line;
        return all;
    }

    LocalHttpServer server;

  private:
    kit::DownloadLimits savedLimits_;
};

// ---------------------------------------------------------------------------------------------
// The data server

// An app list entry whose icon is at `icon` on the server.
std::string appEntry(const LocalHttpServer& s, const std::string& name, const std::string& icon) {
    return "<app><name>" + name + "</name><status>Live</status><iconLive>" + s.url(icon) +
           "</iconLive><iconDisabled>" + s.url(icon) +
           "</iconDisabled><appStoreLink_ios>x</appStoreLink_ios><appStoreLink_webos>"
           "https://store.example.org/" +
           name + "</appStoreLink_webos><appStoreLink_android>x</appStoreLink_android></app>";
}

// A working data server: a sticker document for another app, its picture, a list of two
// apps with their icons, and a footer. Each case spoils some of it.
void healthyServer(LocalHttpServer& s) {
    s.route(kDocument, Reply{.body = "<promo name=\"Other\" image=\"" + s.url("/sticker.png") +
                                     "\" animate=\"true\"/>"});
    s.route("/sticker.png", Reply{.body = nettest::pngBytes(140, 90)});
    s.route(kList, Reply{.body = "<apps>" + appEntry(s, "A", "/a.png") +
                                 appEntry(s, "B", "/b.png") + "</apps>"});
    s.route("/a.png", Reply{.body = nettest::pngBytes(200, 200)});
    s.route("/b.png", Reply{.body = nettest::pngBytes(200, 200)});
    s.route(kFooter, Reply{.body = nettest::jpegBytes(1024, kDownloadedFooterHeight)});
}

// Every document and picture the server has answers with `reply` instead.
void everythingAnswers(LocalHttpServer& s, const Reply& reply) {
    for (const std::string& path : {kDocument, kList, kFooter, std::string("/sticker.png"),
                                    std::string("/a.png"), std::string("/b.png")})
        s.route(path, reply);
}

// One kind of trace line and how many of them the flow must write: a line holds both parts.
struct TraceLine {
    std::string what;  // the address or document it is about
    std::string why;
    int count;
};

struct ServerCase {
    const char* name;
    std::function<void(LocalHttpServer&)> routes;  // over the healthy server's
    bool serverDown;                               // a port that refuses connections instead
    bool stickerDownloaded;
    bool noConnection;
    int icons;
    bool footerDownloaded;
    std::vector<TraceLine> lines;  // every trace line of the flow
};

void PrintTo(const ServerCase& c, std::ostream* os) {
    *os << c.name;
}

class DataServerFaults : public AppUnderFaults, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(DataServerFaults, AppGoesOnWithOneTraceLinePerFault) {
    const ServerCase& c = GetParam();
    healthyServer(server);
    c.routes(server);
    std::optional<nettest::RefusingPort> refusing;
    if (c.serverDown) {
        refusing.emplace();
        useDataServer("http://127.0.0.1:" + std::to_string(refusing->port()));
    } else {
        useDataServer(server.url(""));
    }

    const PromoOutcome promo = runThroughEveryScreen();
    if (HasFatalFailure()) return;

    // The sticker on the last home screen, in the built-in sticker's place either way.
    const auto& sticker = app->homeScreen->crossPromoBmp;
    ASSERT_NE(sticker->bitmapData(), nullptr);
    EXPECT_EQ(sticker->bitmapData()->width() != kBuiltInStickerSize, c.stickerDownloaded);
    EXPECT_LE(app->homeScreen->crossPromoButt->width(), kBuiltInStickerSize);
    EXPECT_LE(app->homeScreen->crossPromoButt->height(), kBuiltInStickerSize);
    EXPECT_EQ(promo.noConnection, c.noConnection);
    EXPECT_EQ(promo.icons, c.icons);
    EXPECT_EQ(promo.footerHeight,
              c.footerDownloaded ? kDownloadedFooterHeight : kBuiltInFooterHeight);

    int expectedLines = 0;
    for (const TraceLine& line : c.lines) {
        EXPECT_EQ(tracesWith({line.what, line.why}), line.count)
            << line.what << " / " << line.why << allTraces();
        expectedLines += line.count;
    }
    EXPECT_EQ(int(traces.size()), expectedLines) << allTraces();
}

// The kit's lines for the downloads of the flow, each naming its address and why it failed.
std::vector<TraceLine> everyDownloadFailed(const std::string& why) {
    return {{kDocument, why, kHomeShows}, {kList, why, 1}, {kFooter, why, 1}};
}

Reply redirectTo(const std::string& location) {
    return Reply{.status = 302, .headers = {{"Location", location}}};
}

// A list of `count` apps, all with the same icon: well within the size cap for documents.
std::string longList(const LocalHttpServer& s, int count) {
    std::string xml = "<apps>";
    for (int i = 0; i < count; ++i) xml += appEntry(s, "App" + std::to_string(i), "/a.png");
    return xml + "</apps>";
}

INSTANTIATE_TEST_SUITE_P(
    Server, DataServerFaults,
    ::testing::Values(
        ServerCase{"Healthy", [](LocalHttpServer&) {}, false, true, false, 2, true, {}},
        ServerCase{"Down", [](LocalHttpServer&) {}, true, false, true, 0, false,
                   everyDownloadFailed("connect")},
        ServerCase{"SlowerThanTheTimeout",
                   [](LocalHttpServer& s) {
                       everythingAnswers(s, Reply{.body = "late", .stallMs = 6000});
                   },
                   false, false, true, 0, false, everyDownloadFailed("timed out")},
        ServerCase{"AnsweringWithStatus500",
                   [](LocalHttpServer& s) { everythingAnswers(s, Reply{.status = 500}); }, false,
                   false, true, 0, false, everyDownloadFailed("HTTP status 500")},
        ServerCase{"CuttingAnswersShort",
                   [](LocalHttpServer& s) {
                       for (const std::string& path : {kDocument, kList, kFooter})
                           s.route(path, Reply{.body = "<promo", .announcedLength = 4000});
                   },
                   false, false, true, 0, false, everyDownloadFailed("transfer closed")},
        ServerCase{"RedirectingInALoop",
                   [](LocalHttpServer& s) {
                       for (const std::string& path : {kDocument, kList, kFooter})
                           s.route(path, redirectTo(path));
                   },
                   false, false, true, 0, false, everyDownloadFailed("redirects")},
        ServerCase{"MalformedDocuments",
                   [](LocalHttpServer& s) {
                       s.route(kDocument, Reply{.body = "<promo name=\"Other\" image="});
                       s.route(kList, Reply{.body = "<apps><app><name>A</name>"});
                   },
                   false,
                   false,
                   true,
                   0,
                   true,
                   {{"The promotion sticker document cannot be read", "", kHomeShows},
                    {"The app list cannot be read", "", 1}}},
        ServerCase{"DocumentsOverTheSizeCap",
                   [](LocalHttpServer& s) {
                       const std::string huge(kit::downloadLimits().maxTextBytes + 1, ' ');
                       s.route(kDocument, Reply{.body = huge});
                       s.route(kList, Reply{.body = huge});
                   },
                   false,
                   false,
                   true,
                   0,
                   true,
                   {{kDocument, "body larger than", kHomeShows}, {kList, "body larger than", 1}}},
        ServerCase{"EndlessDocumentsWithoutALength",
                   [](LocalHttpServer& s) {
                       const std::string huge(kit::downloadLimits().maxTextBytes * 2, '<');
                       s.route(kDocument, Reply{.body = huge, .sendLength = false});
                       s.route(kList, Reply{.body = huge, .sendLength = false});
                   },
                   false,
                   false,
                   true,
                   0,
                   true,
                   {{kDocument, "body larger than", kHomeShows}, {kList, "body larger than", 1}}},
        ServerCase{"RedirectingToAFile",
                   [](LocalHttpServer& s) {
                       for (const std::string& path : {kDocument, kList, kFooter})
                           s.route(path, redirectTo("file:///etc/passwd"));
                   },
                   false, false, true, 0, false, everyDownloadFailed("file")},
        ServerCase{"RedirectingToAnotherScheme",
                   [](LocalHttpServer& s) {
                       for (const std::string& path : {kDocument, kList, kFooter})
                           s.route(path, redirectTo("ftp://127.0.0.1/pictaro.xml"));
                   },
                   false, false, true, 0, false, everyDownloadFailed("ftp")},
        ServerCase{"DocumentsNamingOtherSchemes",
                   [](LocalHttpServer& s) {
                       s.route(
                           kDocument,
                           Reply{.body = "<promo name=\"Other\" image=\"file:///etc/passwd\"/>"});
                       std::string list = "<apps>" + appEntry(s, "A", "/a.png") + "</apps>";
                       list.replace(list.find(s.url("/a.png")), s.url("/a.png").size(),
                                    "ftp://127.0.0.1/a.png");
                       s.route(kList, Reply{.body = list});
                   },
                   false,
                   false,
                   false,
                   0,
                   true,
                   {{"sticker's image is not an http or https address", "", kHomeShows},
                    {"its icon is not an http or https address", "", 1}}},
        ServerCase{"PicturesThatAreNotImages",
                   [](LocalHttpServer& s) {
                       for (const std::string& path :
                            {std::string("/sticker.png"), std::string("/a.png"),
                             std::string("/b.png"), kFooter})
                           s.route(path, Reply{.body = "<html>not a picture</html>"});
                   },
                   false,
                   false,
                   false,
                   0,
                   false,
                   {{"/sticker.png", "cannot be decoded", kHomeShows},
                    {"/a.png", "cannot be decoded", 1},
                    {"/b.png", "cannot be decoded", 1},
                    {kFooter, "cannot be decoded", 1}}},
        ServerCase{"PicturesOverTheSizeCaps",
                   [](LocalHttpServer& s) {
                       s.route("/sticker.png", Reply{.body = nettest::pngBytes(5000, 10)});
                       s.route("/a.png", Reply{.body = std::string(
                                                   kit::downloadLimits().maxImageBytes + 1, 'x')});
                       s.route(kFooter, Reply{.body = nettest::jpegBytes(5000, 10)});
                   },
                   false,
                   false,
                   false,
                   1,
                   false,
                   {{"/sticker.png", "exceeds the limit", kHomeShows},
                    {"/a.png", "body larger than", 1},
                    {kFooter, "exceeds the limit", 1}}},
        // A sticker far larger than its place is shrunk into it, not spread over the screen.
        ServerCase{"HugeSticker",
                   [](LocalHttpServer& s) {
                       s.route("/sticker.png", Reply{.body = nettest::pngBytes(3000, 2000)});
                   },
                   false,
                   true,
                   false,
                   2,
                   true,
                   {}},
        // Thousands of apps: only the first few pages' worth are read, each icon fetched once.
        ServerCase{"ThousandsOfApps",
                   [](LocalHttpServer& s) { s.route(kList, Reply{.body = longList(s, 3000)}); },
                   false,
                   true,
                   false,
                   wavelorn::PromoScreen::MAX_APPS,
                   true,
                   {{"The app list names 3000 apps; only the first 30 are read", "", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The icons of a hostile list are asked for no more than the screen reads.
TEST_F(AppUnderFaults, LongListAsksForNoMoreIconsThanItShows) {
    healthyServer(server);
    server.route(kList, Reply{.body = longList(server, 3000)});
    useDataServer(server.url(""));
    runThroughEveryScreen();
    EXPECT_EQ(server.requests("/a.png"), wavelorn::PromoScreen::MAX_APPS);
}

// The downloaded sticker keeps its proportions inside the built-in one's place.
TEST_F(AppUnderFaults, HugeStickerIsShrunkIntoThePlaceOfTheBuiltInOne) {
    healthyServer(server);
    server.route("/sticker.png", Reply{.body = nettest::pngBytes(3000, 2000)});
    useDataServer(server.url(""));
    runThroughEveryScreen();
    const auto& sticker = app->homeScreen->crossPromoButt;
    EXPECT_EQ(app->homeScreen->crossPromoBmp->bitmapData()->width(), 3000);
    EXPECT_NEAR(sticker->width(), kBuiltInStickerSize, 0.5);
    EXPECT_NEAR(sticker->height(), kBuiltInStickerSize * 2.0 / 3.0, 0.5);
    EXPECT_DOUBLE_EQ(sticker->x(), 0);
    EXPECT_DOUBLE_EQ(sticker->y(), 0);
}

// A server that keeps every answer waiting holds up no screen: each can be left and entered
// while its downloads wait, and a download given up by its screen says nothing. (Running out of
// time is a case of the table above.)
TEST_F(AppUnderFaults, ServerThatKeepsEveryoneWaitingHoldsUpNoScreen) {
    // Longer than any run of this test: the answers come only when the server stops.
    kit::DownloadLimits limits = kit::downloadLimits();
    limits.totalTimeoutMs = 600'000;
    kit::setDownloadLimits(limits);
    everythingAnswers(server, Reply{.body = "late", .stallMs = 600'000});
    useDataServer(server.url(""));
    start();
    passSplash();
    runFor(3600);  // the entrance
    EXPECT_EQ(kit::net::transfersPending(), 1u) << "the sticker document is on its way";
    EXPECT_EQ(app->homeScreen->crossPromoButt->parent(), nullptr) << "the sticker waits for it";
    for (int visit = 0; visit < 2; ++visit) {
        enterTheScene();
        dragACreatureIn();
        openTheSceneMenu();
        leaveTheScene();
        EXPECT_EQ(kit::net::transfersPending(), 1u) << "the earlier screen's request was dropped";
    }

    // The document comes at once now (naming this app, so the built-in sticker shows); the
    // list and the footer keep waiting.
    server.route(kDocument, Reply{.body = "<promo name=\"Wavelorn\" image=\"x\"/>"});
    enterTheScene();
    openTheSceneMenu();
    leaveTheScene();
    settleHome("with the document answered");
    tap(centreOf(*app->homeScreen->crossPromoButt));
    ASSERT_EQ(app->promoScreen->stage(), kit::Lib::stage());
    step(10);
    EXPECT_EQ(kit::net::transfersPending(), 2u) << "the list and the footer are on their way";
    EXPECT_NE(app->promoScreen->loading->parent(), nullptr);
    tap(centreOf(*app->promoScreen->backButt));
    EXPECT_EQ(app->promoScreen->stage(), nullptr);
    EXPECT_EQ(kit::net::transfersPending(), 1u)
        << "the home screen's document alone: the screen that left dropped its downloads";
    settleHome("back from the cross-promotion screen");
    enterTheScene();
    dragACreatureIn();
    EXPECT_TRUE(traces.empty()) << allTraces();
}

// ---------------------------------------------------------------------------------------------
// Saving

// A folder of its own for one test, possibly a small file system mounted on it; emptied and
// removed afterwards.
class Folder {
  public:
    Folder() {
        static std::atomic<int> counter{0};
        path = fs::temp_directory_path() /
               ("app-faults-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(path);
    }
    ~Folder() {
        if (mounted) ::umount2(mountPoint.c_str(), MNT_DETACH);
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(path, ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // A tmpfs of `options` ("size=8k") on `at`; false, with the reason, when the machine will
    // not have it.
    bool mountSmall(const fs::path& at, const std::string& options, std::string& why) {
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why = std::string("cannot mount a small file system here: ") + std::strerror(errno);
            return false;
        }
        mounted = true;
        mountPoint = at;
        return true;
    }
    bool makeReadOnly(std::string& why) {
        if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            why =
                std::string("cannot make the small file system read-only: ") + std::strerror(errno);
            return false;
        }
        return true;
    }

    // Every entry below `below`, hidden ones included, with its size.
    static std::vector<std::string> everything(const fs::path& below) {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(below, ignored)) {
            std::string name = fs::relative(entry.path(), below).string();
            if (entry.is_regular_file()) name += " " + std::to_string(entry.file_size());
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path path;
    fs::path mountPoint;
    bool mounted = false;
};

using testsupport::ScopedVariable;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The folder that pictures go to on a desktop (the device folder is absent) cannot take one.
enum class PicturesFolder { Missing, ReadOnly, Full };

struct SaveCase {
    PicturesFolder folder;
    const char* name;
    const char* why;  // part of the trace line
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class SavingFaults : public AppUnderFaults, public ::testing::WithParamInterface<SaveCase> {
  protected:
    void SetUp() override {
        AppUnderFaults::SetUp();
        kit::Date::setFixedNow(kSecond);
    }
    void TearDown() override {
        kit::io::setDeviceMediaFolder(std::nullopt);
        kit::Date::setFixedNow(std::nullopt);
        AppUnderFaults::TearDown();
    }

    // The save button in the open menu, and the panel's fades run out.
    void save() {
        tap(centreOf(*app->scene->saveButt));
        step(22);
    }

    static constexpr long long kSecond = 1734192345;
};

TEST_P(SavingFaults, AppGoesOnAndNoFileIsLeftOrReplaced) {
    const SaveCase& c = GetParam();
    Folder home;
    Folder device;
    const std::string pictureName =
        fs::path(wavelorn::pictureFileName("Wavelorn", double(kSecond) * 1000)).filename();
    const std::string earlierPicture = "a picture saved before";
    fs::path pictures = home.path / "Pictures";
    fs::path homeFolder = home.path;
    std::string why;
    switch (c.folder) {
        case PicturesFolder::Missing:
            // Below a plain file the folder can neither be found nor made.
            std::ofstream(home.path / "file") << "x";
            homeFolder = home.path / "file";
            pictures = homeFolder / "Pictures";
            break;
        case PicturesFolder::ReadOnly:
            fs::create_directories(pictures);
            if (::geteuid() != 0) {
                std::ofstream(pictures / pictureName) << earlierPicture;
                fs::permissions(pictures, fs::perms::owner_read | fs::perms::owner_exec);
                break;
            }
            // Permissions do not bind root: a read-only file system does.
            if (!home.mountSmall(pictures, "size=64k", why)) GTEST_SKIP() << why;
            std::ofstream(pictures / pictureName) << earlierPicture;
            if (!home.makeReadOnly(why)) GTEST_SKIP() << why;
            break;
        case PicturesFolder::Full:
            fs::create_directories(pictures);
            if (!home.mountSmall(pictures, "size=8k", why)) GTEST_SKIP() << why;
            std::ofstream(pictures / pictureName) << earlierPicture;
            break;
    }
    const std::vector<std::string> before = Folder::everything(home.path);
    ScopedVariable homeVariable("HOME", homeFolder.string());
    ScopedVariable configVariable("XDG_CONFIG_HOME", std::nullopt);
    kit::io::setDeviceMediaFolder((device.path / "absent").string());

    start();
    passSplash();
    settleHome("after the splash");
    enterTheScene();
    dragACreatureIn();
    openTheSceneMenu();
    ASSERT_TRUE(traces.empty()) << allTraces();
    save();

    ASSERT_TRUE(app->scene->lastSave);
    EXPECT_FALSE(app->scene->lastSave->ok());
    ASSERT_EQ(traces.size(), 1u) << allTraces();
    EXPECT_NE(traces[0].find("the picture was not saved: "), std::string::npos) << traces[0];
    EXPECT_NE(traces[0].find(c.why), std::string::npos) << traces[0];
    EXPECT_EQ(Folder::everything(home.path), before) << "a file was left or replaced";
    if (c.folder != PicturesFolder::Missing) {
        EXPECT_EQ(readFile(pictures / pictureName), earlierPicture);
    }
    EXPECT_FALSE(app->scene->savingPanel()->visible());
    EXPECT_TRUE(app->scene->inAppMenuContainer->visible()) << "the menu stays open";

    // The app goes on: the picture is still there and can be saved where there is room.
    EXPECT_EQ(app->scene->sceneContainer->numChildren(), 2);
    kit::io::setDeviceMediaFolder(device.path.string());
    save();
    ASSERT_TRUE(app->scene->lastSave && app->scene->lastSave->ok())
        << app->scene->lastSave->error();
    EXPECT_EQ(fs::path(app->scene->lastSave->value()).parent_path(), device.path);
    leaveTheScene();
    settleHome("back from the scene");
    tap(centreOf(*app->homeScreen->crossPromoButt));
    EXPECT_EQ(app->promoScreen->stage(), kit::Lib::stage());
    settlePromo();
    tap(centreOf(*app->promoScreen->backButt));
    EXPECT_EQ(app->homeScreen->parent(), app.get());
    EXPECT_EQ(traces.size(), 1u) << allTraces();
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SavingFaults,
    ::testing::Values(SaveCase{PicturesFolder::Missing, "Missing",
                               "cannot create the pictures folder"},
                      SaveCase{PicturesFolder::ReadOnly, "ReadOnly", "cannot be written"},
                      SaveCase{PicturesFolder::Full, "Full", "No space left on device"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Sound

// An audio device that cannot be opened: one line, then the app runs silent.
TEST_F(AppUnderFaults, AudioDeviceThatCannotOpenLeavesTheAppSilent) {
    kit::SoundSystem::shutdown();
    ScopedVariable audioDriver("SDL_AUDIODRIVER", "no-such-driver");

    start();
    passSplash();
    settleHome("after the splash");
    ASSERT_NE(app->introSoundChannel, nullptr);
    EXPECT_FALSE(app->introSoundChannel->isPlaying());
    tap(centreOf(*app->homeScreen->crossPromoButt));
    EXPECT_EQ(app->promoScreen->stage(), kit::Lib::stage());
    settlePromo();
    tap(centreOf(*app->promoScreen->backButt));
    settleHome("back from the cross-promotion screen");
    enterTheScene();
    ASSERT_NE(app->scene->inGameSoundChannel, nullptr);
    EXPECT_FALSE(app->scene->inGameSoundChannel->isPlaying());
    dragACreatureIn();
    openTheSceneMenu();
    leaveTheScene();
    settleHome("back from the scene");

    ASSERT_EQ(traces.size(), 1u) << allTraces();
    EXPECT_NE(traces[0].find("Sounds are off"), std::string::npos) << traces[0];
    kit::SoundSystem::shutdown();
}

}  // namespace
