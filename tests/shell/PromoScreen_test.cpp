/*
 * Exercises PromoScreen, the cross-promotion screen, against a local HTTP server that serves an
 * XML app list, PNG icons and a footer image. The fixture shows the screen as the main class does,
 * renewing its listeners and then adding it to the root, and removes it from inside the exit
 * event's handler. Helpers build the list XML, find the PromoButt children of the scroller, and
 * tell whether the loading or no-connection picture is attached. The tests cover several areas:
 * the grid's layout and scroll bounds, how bad lists and icons are handled, oversized icons, taps
 * versus drags, link opening, footer replacement, and teardown followed by a second show.
 */
#include "shell/PromoScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "TestImages.h"
#include "foundation/AppEventTypes.h"
#include "foundation/SoundManager.h"
#include "kit/events/PointerEvents.h"
#include "kit/net/Transfers.h"
#include "kit/stage/Lib.h"
#include "shell/PromoButt.h"
#include "shell/ShellSettings.h"

namespace {

using nettest::LocalHttpServer;
using nettest::Reply;
using wavelorn::PromoButt;
using wavelorn::PromoScreen;
namespace Settings = wavelorn::ShellSettings;

const std::string kList = "/pictaro/appData.xml";
const std::string kFooter = "/pictaro/images/CrossPromo_Footer.jpg";

struct App {
    std::string name;
    std::string status = "Live";
    // An empty icon leaves out the icon element entirely, so the entry is incomplete.
    std::string icon;  // path on the server; empty: no icon element
    std::string link;  // the webOS store link
};

std::string appXml(const LocalHttpServer& server, const App& app) {
    // Live apps carry their icon under iconLive, and any other status under iconDisabled; the
    // screen must read the element that matches the status.
    const std::string iconElement = app.status == "Live" ? "iconLive" : "iconDisabled";
    std::string xml = "<app><name>" + app.name + "</name><status>" + app.status + "</status>";
    if (!app.icon.empty())
        xml += "<" + iconElement + ">" + server.url(app.icon) + "</" + iconElement + ">";
    // The iOS and Android links are fixed filler; only the webOS link is expected to reach a
    // button's name.
    xml += "<appStoreLink_ios>https://ios.example.org/" + app.name + "</appStoreLink_ios>";
    xml += "<appStoreLink_webos>" + app.link + "</appStoreLink_webos>";
    xml += "<appStoreLink_android>https://android.example.org/a</appStoreLink_android></app>";
    return xml;
}

std::string listXml(const LocalHttpServer& server, const std::vector<App>& apps) {
    std::string xml = "<?xml version=\"1.0\"?><apps>";
    for (const App& app : apps) xml += appXml(server, app);
    return xml + "</apps>";
}

// Builds a live entry by default whose store link ends in the app's name, giving each entry a
// distinct link.
App app(const std::string& name, const std::string& icon, const std::string& status = "Live") {
    return {name, status, icon, "https://store.example.org/" + name};
}

// The screen as the main class shows it: listeners renewed, added to the root; the main
// class's removal on "exitPromoScreen" happens inside the back button's handler.
class PromoScreenTest : public shelltest::ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        promo = kit::make<PromoScreen>();
        // Counts exits and removes the screen inside the handler itself, so teardown runs while
        // the back button's press is still being dispatched.
        promo->addEventListener(wavelorn::AppEventType::EXIT_PROMO_SCREEN, [this](kit::Event&) {
            ++exits;
            hide();
        });
    }

    void show() {
        // Listeners are renewed before the screen is added to the root, the same order the main
        // class uses, so each show starts with fresh handlers.
        promo->initListeners();
        kit::Lib::current()->addChild(promo);
    }
    void hide() { kit::Lib::current()->removeChild(promo); }

    // Serves a list of `count` live apps with square icons of `size`, each linking to
    // https://store.example.org/<i>.
    void serveGrid(int count, int size) {
        std::vector<App> apps;
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            // Each icon gets its own route with a square PNG, so the grid positions depend only on
            // size and index.
            server.route("/icon" + n + ".png", Reply{.body = nettest::pngBytes(size, size)});
            apps.push_back(
                {"App" + n, "Live", "/icon" + n + ".png", "https://store.example.org/" + n});
        }
        server.route(kList, Reply{.body = listXml(server, apps)});
    }

    std::vector<PromoButt*> buttons() const {
        std::vector<PromoButt*> out;
        // Before any list arrives there is no scroller, and the helper returns no buttons.
        if (!promo->scrollContainer) return out;
        for (const auto& child : promo->scrollContainer->children())
            if (auto* b = dynamic_cast<PromoButt*>(child.get())) out.push_back(b);
        return out;
    }
    // The picture may exist while detached, so both existence and a parent are required.
    bool loadingShown() const { return promo->loading && promo->loading->parent(); }
    bool noConnectionShown() const { return promo->noInternet && promo->noInternet->parent(); }
    bool waitUntilSettled() {
        // Settled means the loading picture has gone, whether it was replaced by a grid or by the
        // no-connection picture.
        return framesUntil([this] { return !loadingShown(); });
    }
    void tap(double x, double y) {
        press(x, y);
        release(x, y);
    }

    std::shared_ptr<PromoScreen> promo;
    int exits = 0;
};

TEST_F(PromoScreenTest, WithoutADataServerShowsNoConnectionAtOnceAndAsksNothing) {
    show();
    // Without a data server, nothing is requested and the no-connection picture appears at once
    // instead of the loading one.
    EXPECT_EQ(kit::net::transfersPending(), 0u);
    EXPECT_TRUE(noConnectionShown());
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(promo->noInternet->x(), (1024 - shelltest::kNoInternetWidth) * 0.5);
    EXPECT_EQ(promo->noInternet->y(), (768 - shelltest::kNoInternetHeight) * 0.5);
    EXPECT_EQ(promo->footerBmp->y(), 768 - shelltest::kFooterHeight);
    // The back button sits 60 pixels in from the left and 14 pixels below the footer's top edge.
    EXPECT_EQ(promo->backButt->x(), 60);
    EXPECT_EQ(promo->backButt->y(), 768 - shelltest::kFooterHeight + 14);
    EXPECT_EQ(promo->backButt->name(), "backButt");
    EXPECT_EQ(promo->scrollBG->name(), "scrollBG");
    // Stepping a few frames confirms that no request starts later, either.
    kit::Lib::step(3);
    EXPECT_EQ(kit::net::transfersPending(), 0u);
    EXPECT_EQ(server.requests(kList), 0);
}

TEST_F(PromoScreenTest, SevenIconsFillThreeRowsAndBoundTheScroll) {
    useServer();
    serveGrid(7, 200);
    show();
    EXPECT_TRUE(loadingShown());
    EXPECT_EQ(promo->loading->x(), (1024 - shelltest::kLoadingWidth) * 0.5);
    ASSERT_TRUE(waitUntilSettled());
    EXPECT_FALSE(noConnectionShown());
    EXPECT_FALSE(promo->loadingBmp);
    EXPECT_FALSE(promo->noInternetBmp);
    const auto grid = buttons();
    ASSERT_EQ(grid.size(), 7u);
    const std::vector<std::pair<double, double>> places = {
        {60, 60}, {280, 60}, {500, 60}, {60, 280}, {280, 280}, {500, 280}, {60, 500}};
    for (size_t i = 0; i < grid.size(); ++i) {
        EXPECT_EQ(std::pair(grid[i]->x(), grid[i]->y()), places[i]) << i;
        EXPECT_EQ(grid[i]->name(), "https://store.example.org/" + std::to_string(i));
        EXPECT_EQ(grid[i]->appName, "App" + std::to_string(i));
        // Buttons are not clickable right after the grid is built.
        EXPECT_FALSE(grid[i]->clickable);
    }
    EXPECT_EQ(promo->scrollContainer->getChildAt(0), promo->scrollBG);
    // Three rows end at 700, within the 768-high background, so the scroller stays 768 high. minY
    // is 768 - 100 - 60 - 768 = -160.
    EXPECT_EQ(promo->scrollContainer->height(), 768);
    EXPECT_EQ(promo->scrollContainer->maxY, 0);
    EXPECT_EQ(promo->scrollContainer->minY, 768 - 100 - 60 - 768);
}

TEST_F(PromoScreenTest, TallGridStretchesTheHitAreaAndScrolls) {
    useServer();
    serveGrid(10, 200);
    show();
    ASSERT_TRUE(waitUntilSettled());
    ASSERT_EQ(buttons().size(), 10u);
    // Ten icons make four rows, and the last row starts at 60 + 3 * 220 = 720. The background
    // grows to 720 + 200 = 920, giving minY = 768 - 100 - 60 - 920 = -312.
    EXPECT_EQ(buttons()[9]->y(), 720);
    EXPECT_EQ(promo->scrollBG->height(), 920);
    EXPECT_EQ(promo->scrollContainer->minY, -312);
    // Dragged far up, the grid stops with its lower edge 60 pixels above the footer.
    press(30, 600);
    for (double y = 550; y >= 100; y -= 50) move(30, y);
    release(30, 100);
    // Frames are stepped after release so any easing finishes before the final position is read.
    kit::Lib::step(80);
    EXPECT_EQ(promo->scrollContainer->y(), -312);
}

struct ListCase {
    const char* name;
    std::function<void(LocalHttpServer&)> routes;
    std::vector<std::string> grid;  // app names on the grid, in order
    bool noConnection;
    // A null traceLine means no trace output is checked for that case.
    const char* traceLine;
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class PromoScreenList : public PromoScreenTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(PromoScreenList, SettlesOnAGridOrTheNoConnectionPicture) {
    const ListCase& c = GetParam();
    useServer();
    for (const char* icon : {"/a.png", "/b.png", "/c.png"})
        server.route(icon, Reply{.body = nettest::pngBytes(100, 100)});
    c.routes(server);
    show();
    // Every case must settle: to a grid, to an empty grid, or to the no-connection picture.
    ASSERT_TRUE(waitUntilSettled());
    EXPECT_EQ(noConnectionShown(), c.noConnection);
    std::vector<std::string> names;
    for (auto* b : buttons()) names.push_back(b->appName);
    EXPECT_EQ(names, c.grid);
    if (!c.noConnection) {
        // The grid has no gaps: icons that failed leave no hole.
        for (size_t i = 0; i < buttons().size(); ++i)
            EXPECT_EQ(buttons()[i]->x(), 60 + 120 * double(i)) << i;
        EXPECT_EQ(promo->scrollContainer->minY, 768 - 100 - 60 - 768);
    }
    if (c.traceLine) {
        EXPECT_TRUE(traced(c.traceLine)) << c.traceLine;
    }
    // No transfer may still be pending once the screen has settled.
    ASSERT_TRUE(downloadsSettled());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PromoScreenList,
    ::testing::Values(
        ListCase{"ListMissing", [](LocalHttpServer&) {}, {}, true, nullptr},
        ListCase{"ServerError",
                 [](LocalHttpServer& s) { s.route(kList, Reply{.status = 500}); },
                 {},
                 true,
                 nullptr},
        ListCase{
            "Malformed",
            [](LocalHttpServer& s) { s.route(kList, Reply{.body = "<apps><app><name>A</name>"}); },
            {},
            true,
            "app list cannot be read"},
        ListCase{"NotXml",
                 [](LocalHttpServer& s) { s.route(kList, Reply{.body = "hello"}); },
                 {},
                 true,
                 "app list cannot be read"},
        ListCase{"OverTheCap",
                 [](LocalHttpServer& s) {
                     // A valid list padded with a mebibyte of spaces is expected to be refused
                     // like a failed download.
                     s.route(kList, Reply{.body = listXml(s, {app("A", "/a.png")}) +
                                                  std::string(1 << 20, ' ')});
                 },
                 {},
                 true,
                 nullptr},
        ListCase{"Empty",
                 [](LocalHttpServer& s) { s.route(kList, Reply{.body = "<apps><other/></apps>"}); },
                 {},
                 false,
                 nullptr},
        ListCase{"OnlyThisApp",
                 [](LocalHttpServer& s) {
                     // The screen leaves out its own app by name.
                     s.route(kList, Reply{.body = listXml(s, {app("Wavelorn", "/a.png")})});
                 },
                 {},
                 false,
                 nullptr},
        ListCase{"ThisAppSkippedOtherCaseKept",
                 [](LocalHttpServer& s) {
                     // The match on the screen's own name is case-sensitive: "wavelorn" in lower
                     // case stays on the grid.
                     s.route(kList, Reply{.body = listXml(
                                              s, {app("A", "/a.png"), app("Wavelorn", "/b.png"),
                                                  app("wavelorn", "/c.png")})});
                 },
                 {"A", "wavelorn"},
                 false,
                 nullptr},
        ListCase{"IncompleteEntrySkipped",
                 [](LocalHttpServer& s) {
                     // The entry without an icon element is skipped with a trace, and the rest of
                     // the list still loads.
                     s.route(kList, Reply{.body = listXml(s, {app("A", ""), app("B", "/b.png")})});
                 },
                 {"B"},
                 false,
                 "app is missing element iconLive"},
        ListCase{"EntryWithoutName",
                 [](LocalHttpServer& s) {
                     s.route(kList, Reply{.body = "<apps><app><status>Live</status></app></apps>"});
                 },
                 {},
                 false,
                 "app is missing element name"},
        ListCase{"IconsThatFailAreLeftOut",
                 [](LocalHttpServer& s) {
                     // A missing icon, a body that is not an image, and an icon far wider than the
                     // grid each drop their entry, while B and E keep their order.
                     s.route("/broken.png", Reply{.body = "not a picture"});
                     s.route("/huge.png", Reply{.body = nettest::pngBytes(5000, 10)});
                     s.route(kList, Reply{.body = listXml(
                                              s, {app("A", "/missing.png"), app("B", "/b.png"),
                                                  app("C", "/broken.png"), app("D", "/huge.png"),
                                                  app("E", "/c.png")})});
                 },
                 {"B", "E"},
                 false,
                 nullptr},
        ListCase{"IconNotOnTheWeb",
                 [](LocalHttpServer& s) {
                     // An icon address that is not http or https is refused before any download is
                     // tried.
                     s.route(kList, Reply{.body = "<apps><app><name>A</name><status>Live</status>"
                                                  "<iconLive>file:///etc/hosts</iconLive>"
                                                  "<appStoreLink_ios>x</appStoreLink_ios>"
                                                  "<appStoreLink_webos>x</appStoreLink_webos>"
                                                  "<appStoreLink_android>x</appStoreLink_android>"
                                                  "</app></apps>"});
                 },
                 {},
                 false,
                 "not an http or https address"},
        ListCase{"DisabledAppUsesItsDisabledIcon",
                 [](LocalHttpServer& s) {
                     // A non-Live status still gets a button, using the icon read from
                     // iconDisabled.
                     s.route(kList, Reply{.body = listXml(s, {app("A", "/a.png", "Soon")})});
                 },
                 {"A"},
                 false,
                 nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Huge icons (which compress to little) are shrunk into the grid's 200-pixel cell keeping their
// proportions, as they arrive: the rows stay on the screen and the icons hold a few megabytes
// of pixels, never the gigabyte their full size would take. Icons that fit are left alone.
TEST_F(PromoScreenTest, HugeIconsAreShrunkIntoTheirCellAsTheyArrive) {
    struct IconCase {
        int width, height;            // as downloaded
        int shownWidth, shownHeight;  // on the grid
    };
    // Trace of the shrink: 3000x1500 scales by 200/3000, giving 200x100; 900x3000 scales by
    // 200/3000, giving 60x200; 250x100 scales by 200/250, giving 200x80. Icons of 200x200 or
    // smaller stay as they are.
    const std::vector<IconCase> cases = {
        {3000, 3000, 200, 200}, {3000, 1500, 200, 100}, {900, 3000, 60, 200},
        {250, 100, 200, 80},    {200, 200, 200, 200},   {120, 80, 120, 80},
    };
    useServer();
    std::vector<std::string> files;
    for (const IconCase& c : cases) files.push_back(nettest::pngBytes(c.width, c.height));
    std::vector<App> apps;
    // The six sizes repeat across MAX_APPS entries, so the grid fills completely and each size
    // appears several times.
    for (int i = 0; i < PromoScreen::MAX_APPS; ++i) {
        const std::string path = "/icon" + std::to_string(i) + ".png";
        server.route(path, Reply{.body = files[size_t(i) % cases.size()]});
        apps.push_back(app("App" + std::to_string(i), path));
    }
    server.route(kList, Reply{.body = listXml(server, apps)});

    // Bytes of pixels the screen's icons hold, at their largest while they arrive.
    auto iconBytes = [this] {
        size_t bytes = 0;
        for (const auto& entry : promo->appsArray) {
            const auto& icon = entry.loader ? entry.loader->content() : nullptr;
            if (icon && icon->bitmapData())
                bytes += size_t(icon->bitmapData()->width()) * icon->bitmapData()->height() * 4;
        }
        return bytes;
    };
    size_t mostHeld = 0;
    show();
    ASSERT_TRUE(framesUntil(
        [&] {
            mostHeld = std::max(mostHeld, iconBytes());
            return !loadingShown();
        },
        30000));
    const size_t smallIcons = size_t(PromoScreen::MAX_APPS) * 200 * 200 * 4;
    // The peak is sampled every frame, so even a moment of holding full-size pixels would exceed
    // the bound.
    EXPECT_LE(mostHeld, smallIcons) << "icons waiting for the grid held their full pixels";
    EXPECT_LE(iconBytes(), smallIcons);

    const auto grid = buttons();
    ASSERT_EQ(grid.size(), size_t(PromoScreen::MAX_APPS));
    for (size_t i = 0; i < grid.size(); ++i) {
        SCOPED_TRACE("icon " + std::to_string(i));
        const IconCase& c = cases[i % cases.size()];
        const auto& pixels = promo->appsArray[i].loader->content()->bitmapData();
        EXPECT_EQ(pixels->width(), c.shownWidth);
        EXPECT_EQ(pixels->height(), c.shownHeight);
        EXPECT_EQ(grid[i]->width(), c.shownWidth);
        EXPECT_EQ(grid[i]->height(), c.shownHeight);
        // The picture itself, not blank pixels: the plain half-transparent grey it was sent as.
        const uint32_t middle = pixels->getPixel32(c.shownWidth / 2, c.shownHeight / 2);
        EXPECT_NEAR(double(middle >> 24), 0x80, 2);
        EXPECT_NEAR(double((middle >> 16) & 0xFF), 0x80, 2);
        // Three to a row, every row within the stage's width.
        EXPECT_EQ(grid[i]->x(), i % 3 == 0 ? 60 : grid[i - 1]->x() + grid[i - 1]->width() + 20);
        EXPECT_LE(grid[i]->x() + grid[i]->width(), 1024);
    }
}

TEST_F(PromoScreenTest, TapsOpenStoreLinksAndDragsDoNot) {
    useServer();
    serveGrid(3, 100);
    show();
    ASSERT_TRUE(waitUntilSettled());
    // The three icons stand at x 60, 180 and 300, from y 60 to 160 of the scroller.
    auto iconY = [this] { return 110 + promo->scrollContainer->y(); };
    auto link = [](int i) { return "https://store.example.org/" + std::to_string(i); };

    // Tapping the first icon's centre (110) opens exactly its link.
    tap(110, iconY());
    EXPECT_EQ(opened, (std::vector<std::string>{link(0)}));

    // A move of exactly 50 pixels is still a tap.
    press(230, 100);
    move(230, 150);
    release(230, 150);
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened.back(), link(1));

    // 51 pixels up and back down: nothing opens; the next tap does.
    press(350, 110);
    move(350, 59);
    move(350, 110);
    release(350, 110);
    EXPECT_EQ(opened.size(), 2u);
    tap(350, iconY());
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened.back(), link(2));

    // A drag released on the background disarms no later tap.
    press(600, 300);
    move(600, 240);
    release(600, 240);
    // The drag moved the scroller up 60 pixels, within the minY of -160; iconY follows the new
    // offset.
    kit::Lib::step(60);
    ASSERT_EQ(promo->scrollContainer->y(), -60);
    tap(110, iconY());
    EXPECT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened.back(), link(0));

    // A release on an icon that this press did not begin on opens nothing, although that
    // icon was pressed in an earlier gesture.
    press(110, iconY());
    move(230, iconY());
    release(230, iconY());
    EXPECT_EQ(opened.size(), 4u);
}

TEST_F(PromoScreenTest, GestureBegunOnTheFooterOpensNoIcon) {
    useServer();
    serveGrid(3, 100);
    show();
    ASSERT_TRUE(waitUntilSettled());
    // Pressed, then carried onto the footer and let go there: the icon saw no release.
    press(350, 110);
    move(350, 700);
    release(350, 700);
    // Gestures that begin on the footer and end on that icon are not taps on it.
    for (int i = 0; i < 2; ++i) {
        press(400, 700);
        move(350, 110);
        release(350, 110);
    }
    EXPECT_TRUE(opened.empty());
    tap(350, 110);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example.org/2"}));
}

TEST_F(PromoScreenTest, DisabledIconsAndRefusedLinksOpenNothing) {
    useServer();
    for (const char* icon : {"/a.png", "/b.png", "/c.png"})
        server.route(icon, Reply{.body = nettest::pngBytes(100, 100)});
    server.route(kList, Reply{.body = listXml(
                                  server, {{"A", "Soon", "/a.png", "https://store.example.org/a"},
                                           {"B", "Live", "/b.png", "javascript:alert(1)"},
                                           {"C", "Live", "/c.png", "https://x.example.org/\"}"}})});
    show();
    ASSERT_TRUE(waitUntilSettled());
    ASSERT_EQ(buttons().size(), 3u);
    // The disabled app's button gets no mouse-up listener at all.
    EXPECT_FALSE(buttons()[0]->hasEventListener(kit::MouseEvent::MOUSE_UP));
    for (double x : {110, 230, 350}) tap(x, 110);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(traced("not an http or https address"));
}

struct OpeningCase {
    const char* name;
    std::string link;
    // The two links follow different opening roads, and each logs its own failure line.
    const char* traceLine;  // how the failed opening shows which road the link took
};

void PrintTo(const OpeningCase& c, std::ostream* os) {
    *os << c.name;
}

class PromoScreenOpening : public PromoScreenTest,
                           public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(PromoScreenOpening, ProductPageOpensInTheBrowserStoresThroughTheService) {
    const OpeningCase& c = GetParam();
    useServer();
    server.route("/a.png", Reply{.body = nettest::pngBytes(100, 100)});
    server.route(kList, Reply{.body = listXml(server, {{"A", "Live", "/a.png", c.link}})});
    show();
    ASSERT_TRUE(waitUntilSettled());
    tap(110, 110);
    EXPECT_EQ(opened, (std::vector<std::string>{c.link}));

    // A failing opening changes nothing on the screen.
    openerSucceeds = false;
    // A failed opening must neither throw nor add or remove anything on the screen.
    const int children = promo->numChildren();
    EXPECT_NO_THROW(tap(110, 110));
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(traced(c.traceLine)) << c.traceLine;
    EXPECT_EQ(promo->numChildren(), children);
    EXPECT_EQ(buttons().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Links, PromoScreenOpening,
    ::testing::Values(OpeningCase{"ProductPage", Settings::PRODUCT_PAGE, "Link not opened"},
                      OpeningCase{"StorePage", "https://store.example.org/app?id=42",
                                  "Service call opened no link"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromoScreenTest, DownloadedFooterReplacesTheBuiltInOneInPlace) {
    useServer();
    serveGrid(1, 100);
    // The footer reply is delayed, so the grid settles while the built-in footer is still shown.
    server.route(kFooter, Reply{.body = nettest::jpegBytes(1024, 80), .stallMs = 300});
    show();
    auto builtIn = promo->footerBmp->bitmapData();
    ASSERT_TRUE(waitUntilSettled());
    const double minY = promo->scrollContainer->minY;
    EXPECT_EQ(promo->footerBmp->height(), shelltest::kFooterHeight);
    ASSERT_TRUE(framesUntil([&] { return promo->footerBmp->height() == 80; }));
    // Once replaced, the built-in footer's pixels are released.
    EXPECT_FALSE(builtIn->hasPixels());
    // The replacement keeps the built-in footer's position and the back button's place, and the
    // scroll bound is not recomputed, even though the new image is 80 pixels high.
    EXPECT_EQ(promo->footerBmp->y(), 768 - shelltest::kFooterHeight);
    EXPECT_EQ(promo->backButt->y(), 768 - shelltest::kFooterHeight + 14);
    EXPECT_EQ(promo->scrollContainer->minY, minY);
}

TEST_F(PromoScreenTest, FooterThatFailsLeavesTheBuiltInOne) {
    useServer();
    serveGrid(1, 100);
    server.route(kFooter, Reply{.body = "not a picture"});
    show();
    auto builtIn = promo->footerBmp->bitmapData();
    ASSERT_TRUE(downloadsSettled());
    kit::Lib::step();
    // A footer body that cannot be decoded leaves the built-in bitmap in place with its pixels
    // intact.
    EXPECT_EQ(promo->footerBmp->bitmapData(), builtIn);
    EXPECT_TRUE(builtIn->hasPixels());
}

TEST_F(PromoScreenTest, BackLeavesInsideItsOwnHandlerAndTheNextShowStartsAfresh) {
    useServer();
    serveGrid(4, 100);
    show();
    ASSERT_TRUE(waitUntilSettled());
    // Bitmaps the screen owns; after exit each must have released its pixels.
    std::vector<std::shared_ptr<kit::BitmapData>> owned = {
        promo->background->bd, promo->footerBmp->bitmapData(), promo->backButtBmp->bitmapData()};
    auto scroller = promo->scrollContainer;
    auto* sounds = wavelorn::SoundManager::getInstance();
    sounds->soundChannel = nullptr;

    // This press lands inside the back button (60 + 10, footer top + 14 + 10), and exit completes
    // during the press itself.
    press(60 + 10, 768 - 100 + 14 + 10);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(sounds->soundChannel);
    EXPECT_FALSE(promo->parent());
    EXPECT_EQ(promo->numChildren(), 0);
    EXPECT_EQ(scroller->numChildren(), 0);
    for (const auto& pixels : owned) EXPECT_FALSE(pixels->hasPixels());
    // Teardown removes the screen's per-frame listener from the stage.
    EXPECT_FALSE(kit::Lib::stage()->hasEventListener(kit::Event::ENTER_FRAME));
    EXPECT_TRUE(promo->appsArray.empty());
    EXPECT_EQ(promo->numApps, 0);
    // Releasing finishes the gesture, which the screen no longer hears.
    release(70, 700);

    show();
    EXPECT_TRUE(loadingShown());
    ASSERT_TRUE(waitUntilSettled());
    // The second show fetches the list again rather than reusing the earlier result.
    EXPECT_EQ(server.requests(kList), 2);
    EXPECT_EQ(buttons().size(), 4u);
}

TEST_F(PromoScreenTest, IconsOfAnEarlierShowDoNotCountForTheNextGrid) {
    useServer();
    server.route(kList, Reply{.body = listXml(
                                  server, {{"A", "Live", "/a.png", "https://s.example.org/a"},
                                           {"B", "Live", "/b.png", "https://s.example.org/b"}})});
    // Both icons are held back so the first show leaves while they are still downloading.
    server.route("/a.png", Reply{.body = nettest::pngBytes(100, 100), .stallMs = 600});
    server.route("/b.png", Reply{.body = nettest::pngBytes(100, 100), .stallMs = 600});
    show();
    ASSERT_TRUE(framesUntil([this] { return promo->numApps == 2; }));
    hide();

    // The second show's A comes at once, its B late; the first show's icons arrive between.
    server.route("/a.png", Reply{.body = nettest::pngBytes(100, 100)});
    server.route("/b.png", Reply{.body = nettest::pngBytes(100, 100), .stallMs = 1500});
    show();
    ASSERT_TRUE(framesUntil([this] { return promo->numAppsLoaded == 1; }));
    framesFor(900);
    // By now the first show's icons may have arrived, yet the loaded count stays at 1, so the
    // screen keeps waiting for the second show's B.
    EXPECT_TRUE(loadingShown());
    EXPECT_EQ(promo->numAppsLoaded, 1);
    ASSERT_TRUE(waitUntilSettled());
    EXPECT_EQ(buttons().size(), 2u);
}

TEST_F(PromoScreenTest, DataServerThatCannotBeReachedGivesTheNoConnectionPicture) {
    nettest::RefusingPort refusing;
    // A port that refuses connections makes the list request fail quickly, instead of leaving no
    // data server configured.
    useDataServer("http://127.0.0.1:" + std::to_string(refusing.port()));
    show();
    EXPECT_TRUE(loadingShown());
    ASSERT_TRUE(waitUntilSettled());
    EXPECT_TRUE(noConnectionShown());
    ASSERT_TRUE(downloadsSettled());
    // The footer download also fails here, and the built-in footer is kept.
    EXPECT_TRUE(promo->footerBmp->bitmapData()->hasPixels());
}

TEST_F(PromoScreenTest, ListArrivingAfterTheScreenLeftIsIgnored) {
    useServer();
    serveGrid(2, 100);
    // The list is delayed past the immediate hide, so it arrives after the screen has left.
    server.route(kList, Reply{.body = listXml(server, {app("A", "/icon0.png")}), .stallMs = 300});
    show();
    hide();
    ASSERT_TRUE(downloadsSettled());
    kit::Lib::step(2);
    EXPECT_EQ(promo->numChildren(), 0);
    EXPECT_TRUE(promo->appsArray.empty());
    // No icon of the late list is ever requested.
    EXPECT_EQ(server.requests("/icon0.png"), 0);
}

TEST_F(PromoScreenTest, LeavingMidDragEndsTheScrollersDrag) {
    useServer();
    serveGrid(10, 200);
    show();
    ASSERT_TRUE(waitUntilSettled());
    auto scroller = promo->scrollContainer;
    press(30, 500);
    move(30, 400);
    // The move of 100 pixels has started a drag on the scroller.
    EXPECT_TRUE(scroller->isDragging);
    hide();
    EXPECT_FALSE(scroller->isDragging);
    // Hiding mid-drag ends the drag and removes the stage's move listener that the drag had added.
    EXPECT_FALSE(kit::Lib::stage()->hasEventListener(kit::MouseEvent::MOUSE_MOVE));
    move(30, 300);
    release(30, 300);
    // The further move, the release and the frames after hiding must reach no screen state.
    kit::Lib::step(5);
}

}  // namespace
