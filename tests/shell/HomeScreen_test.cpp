/*
 * Tests the home screen on a headless stage. It covers the layout with and without the entrance
 * animation, the cross-promotion sticker taken from a local HTTP server, the release of images on
 * removal, and what the play button, sticker and link icons raise. HomeScreenTest shows the screen
 * the way the main class does, under a main sprite. Several tests show and hide the same screen in
 * turn. The parameterised suite gives the server one setup per StickerCase. For each it checks
 * which sticker ends up as the top child, how often its picture was asked for and which trace line
 * was written. Servers are chosen before show, since each show asks for the document.
 */
#include "shell/HomeScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "TestImages.h"
#include "foundation/AppEventTypes.h"
#include "foundation/Assets.h"
#include "foundation/SoundManager.h"
#include "kit/net/DownloadLimits.h"
#include "kit/net/Transfers.h"
#include "kit/stage/Lib.h"
#include "shell/MenuItem.h"
#include "shell/ShellSettings.h"

namespace {

using nettest::LocalHttpServer;
using nettest::Reply;
using wavelorn::HomeScreen;
namespace Settings = wavelorn::ShellSettings;

// The path the screen asks of the data server; routes must use it exactly.
const std::string kDocument = "/pictaro/promoButtData.xml";
// Tests tell a downloaded sticker from the built-in one by this width.
constexpr int kDownloadedWidth = 140;

// The home screen as the main class shows it: on a main object, named, listeners renewed.
class HomeScreenTest : public shelltest::ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        mainObject = kit::make<kit::Sprite>();
        kit::Lib::current()->addChild(mainObject);
        home = kit::make<HomeScreen>();
        // Cleared so a test can see whether a press started a sound.
        wavelorn::SoundManager::getInstance()->soundChannel = nullptr;
    }

    // Listeners and name are set before addChild, as the main class does. The children exist as
    // soon as show returns.
    void show(bool animate) {
        home->animate = animate;
        home->initListeners();
        home->setName("homeScreen");
        mainObject->addChild(home);
    }
    // Removal alone is what releases the screen's images and drops its children.
    void hide() { mainObject->removeChild(home); }

    // A button that exists but was taken off the screen counts as not shown.
    bool stickerShown() const { return home->crossPromoButt && home->crossPromoButt->parent(); }
    // Tests ASSERT on the result, so a sticker that never appears fails the test rather than
    // hanging.
    bool waitForSticker() {
        return framesUntil([this] { return stickerShown(); });
    }
    // Callers pass the attributes with their values already quoted.
    std::string stickerDocument(const std::string& attributes) const {
        return "<promo " + attributes + "/>";
    }
    // Each test routes this path on the local server, usually to a generated PNG.
    std::string imageAddress() const { return server.url("/sticker.png"); }

    std::shared_ptr<kit::Sprite> mainObject;
    std::shared_ptr<HomeScreen> home;
};

TEST_F(HomeScreenTest, ShowWithoutAnimationPlacesEverythingAtOnce) {
    show(false);
    // No data server: no download at all, and the built-in sticker at once.
    EXPECT_EQ(kit::net::transfersPending(), 0u);
    // The background comes first and the sticker last, so the sticker is drawn on top.
    ASSERT_EQ(home->numChildren(), 8);
    const std::vector<kit::DisplayObject*> order = {
        home->homeBackground.get(), home->mainLogo.get(),      home->appLogo.get(),
        home->facebookIcon.get(),   home->twitterIcon.get(),   home->websiteIcon.get(),
        home->mainMenu.get(),       home->crossPromoButt.get()};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(home->getChildAt(i).get(), order[size_t(i)]) << i;

    // x and y are compared as an exact pair of doubles.
    auto at = [](const std::shared_ptr<kit::Sprite>& s) { return std::pair(s->x(), s->y()); };
    const auto expectLayout = [&] {
        EXPECT_EQ(at(home->mainLogo), std::pair(212.0, 20.0));
        EXPECT_EQ(at(home->appLogo), std::pair(192.0, 250.0));
        EXPECT_EQ(at(home->facebookIcon), std::pair(949.0, 15.0));
        EXPECT_EQ(at(home->twitterIcon), std::pair(949.0, 86.0));
        EXPECT_EQ(at(home->websiteIcon), std::pair(949.0, 157.0));
        // Centred on a 1024-wide stage: a 200-wide button would sit at x 412.
        EXPECT_EQ(home->mainMenu->x(), (1024 - shelltest::kPlayWidth) * 0.5);
        EXPECT_EQ(home->mainMenu->y(), 621);
        EXPECT_EQ(home->mainMenu->scaleX(), 1);
        EXPECT_EQ(at(home->crossPromoButt), std::pair(0.0, 0.0));
        EXPECT_EQ(home->crossPromoButt->name(), "crossPromoButt");
        EXPECT_EQ(home->crossPromoButt->width(), shelltest::kStickerSize);
    };
    expectLayout();
    // 4 s is past the end of the whole entrance, so with the animation off nothing may move later.
    runFor(4000);
    expectLayout();
    // No server means no failure to report.
    EXPECT_TRUE(traces.empty());
}

TEST_F(HomeScreenTest, EntranceAnimationDropsEverythingIn) {
    show(true);
    // Each element starts 20 above the top edge, at y = -(20 + its own height).
    EXPECT_EQ(home->mainLogo->y(), -20 - shelltest::kLogoHeight);
    EXPECT_EQ(home->appLogo->y(), -20 - shelltest::kTitleHeight);
    EXPECT_EQ(home->websiteIcon->y(), -20 - shelltest::kLinkIconSize);
    EXPECT_EQ(home->crossPromoButt->y(), -20 - shelltest::kStickerSize);
    // The play button starts at zero scale at the stage's centre, x 512, and grows into place.
    EXPECT_EQ(home->mainMenu->scaleX(), 0);
    EXPECT_EQ(home->mainMenu->x(), 512);
    EXPECT_EQ(home->mainMenu->y(), 621);

    // 400 ms is 12 frames.
    runFor(400);  // every element still waits for its delay
    EXPECT_EQ(home->mainLogo->y(), -20 - shelltest::kLogoHeight);
    EXPECT_EQ(home->facebookIcon->y(), -20 - shelltest::kLinkIconSize);
    // By 1850 ms the main logo has landed while the web-site icon is still moving.
    runFor(1450);  // 1.85 s
    EXPECT_EQ(home->mainLogo->y(), 20);
    EXPECT_NE(home->websiteIcon->y(), 157);
    runFor(500);  // 2.35 s
    EXPECT_EQ(home->appLogo->y(), 250);
    EXPECT_EQ(home->mainMenu->scaleX(), 1);
    EXPECT_EQ(home->mainMenu->scaleY(), 1);
    EXPECT_EQ(home->mainMenu->x(), (1024 - shelltest::kPlayWidth) * 0.5);
    runFor(900);  // 3.25 s
    EXPECT_EQ(home->crossPromoButt->y(), 0);
    EXPECT_NE(home->websiteIcon->y(), 157);
    // The three link icons are in place only after the sticker.
    runFor(300);  // 3.55 s: the web-site icon settles last
    EXPECT_EQ(home->facebookIcon->y(), 15);
    EXPECT_EQ(home->twitterIcon->y(), 86);
    EXPECT_EQ(home->websiteIcon->y(), 157);
}

// One server setup and what it must lead to.
struct StickerCase {
    const char* name;
    // Sets the server's routes; `image` is the address of a good sticker picture.
    std::function<void(LocalHttpServer&, const std::string& image)> routes;
    bool downloaded;        // the downloaded picture replaces the built-in one
    int imageRequests;      // requests for the sticker picture
    const char* traceLine;  // part of a trace line that must be written, or null
};

// gtest prints the case by its name in failure messages instead of dumping its bytes.
void PrintTo(const StickerCase& c, std::ostream* os) {
    *os << c.name;
}

class HomeScreenSticker : public HomeScreenTest,
                          public ::testing::WithParamInterface<StickerCase> {};

// The good picture is routed first. The case's routes run after it, so a case can answer the
// picture's address differently.
TEST_P(HomeScreenSticker, ShowsTheDownloadedStickerOrTheBuiltInOne) {
    const StickerCase& c = GetParam();
    useServer();
    server.route("/sticker.png", Reply{.body = nettest::pngBytes(kDownloadedWidth, 90)});
    c.routes(server, imageAddress());
    show(false);
    // Taken before the wait. A download must free these pixels, while the built-in outcome keeps
    // this very bitmap.
    auto builtIn = home->crossPromoBmp->bitmapData();
    ASSERT_TRUE(waitForSticker());
    // Whichever sticker wins becomes the top child.
    EXPECT_EQ(home->getChildAt(home->numChildren() - 1), home->crossPromoButt);
    if (c.downloaded) {
        // No document here says "animate", so a downloaded sticker drops in.
        EXPECT_EQ(home->crossPromoButt->y(), -20 - 90);
        EXPECT_EQ(home->crossPromoButt->width(), kDownloadedWidth);
        EXPECT_FALSE(builtIn->hasPixels());
    } else {
        EXPECT_EQ(home->crossPromoButt->y(), 0);
        EXPECT_EQ(home->crossPromoButt->width(), shelltest::kStickerSize);
        EXPECT_EQ(home->crossPromoBmp->bitmapData(), builtIn);
    }
    // Waiting for every transfer to end makes the request count final.
    ASSERT_TRUE(downloadsSettled());
    EXPECT_EQ(server.requests("/sticker.png"), c.imageRequests);
    if (c.traceLine) {
        EXPECT_TRUE(traced(c.traceLine)) << c.traceLine;
    }
}

// A reply with only a body, every other field left at its default.
Reply document(const std::string& body) {
    return Reply{.body = body};
}

INSTANTIATE_TEST_SUITE_P(
    Documents, HomeScreenSticker,
    ::testing::Values(
        StickerCase{"OtherApp",
                    [](LocalHttpServer& s, const std::string& image) {
                        // An extra child element and text inside the root are ignored.
                        s.route(kDocument, document("<promo name=\"Other\" image=\"" + image +
                                                    "\"><ignored/>text</promo>"));
                    },
                    true, 1, nullptr},
        StickerCase{"ThisApp",
                    [](LocalHttpServer& s, const std::string& image) {
                        // A name equal to this app's keeps the built-in sticker, and the picture
                        // is never asked for.
                        s.route(kDocument,
                                document("<p name=\"Wavelorn\" image=\"" + image + "\"/>"));
                    },
                    false, 0, nullptr},
        StickerCase{"NameInOtherCase",
                    [](LocalHttpServer& s, const std::string& image) {
                        // The comparison is case-sensitive, so "wavelorn" counts as another app.
                        s.route(kDocument,
                                document("<p name=\"wavelorn\" image=\"" + image + "\"/>"));
                    },
                    true, 1, nullptr},
        StickerCase{"NoImage",
                    [](LocalHttpServer& s, const std::string&) {
                        // Without an image address, nothing is downloaded.
                        s.route(kDocument, document("<p name=\"Other\"/>"));
                    },
                    false, 0, nullptr},
        StickerCase{"NoName",
                    [](LocalHttpServer& s, const std::string& image) {
                        // Without a name, nothing is downloaded either.
                        s.route(kDocument, document("<p image=\"" + image + "\"/>"));
                    },
                    false, 0, nullptr},
        StickerCase{"Malformed",
                    [](LocalHttpServer& s, const std::string& image) {
                        // An unclosed attribute makes the document unreadable, and a trace line
                        // says so.
                        s.route(kDocument, document("<p name=\"Other\" image=\"" + image));
                    },
                    false, 0, "sticker document cannot be read"},
        StickerCase{
            "EmptyBody",
            [](LocalHttpServer& s, const std::string&) { s.route(kDocument, document("")); }, false,
            0, "sticker document cannot be read"},
        StickerCase{"DocumentMissing", [](LocalHttpServer&, const std::string&) {}, false, 0,
                    nullptr},
        StickerCase{"DocumentOverTheCap",
                    [](LocalHttpServer& s, const std::string& image) {
                        // The padding alone equals the text cap, so the whole reply exceeds it and
                        // is not used.
                        s.route(kDocument,
                                document("<p name=\"Other\" image=\"" + image + "\"/>" +
                                         std::string(kit::downloadLimits().maxTextBytes, ' ')));
                    },
                    false, 0, nullptr},
        StickerCase{
            "RedirectedDocument",
            [](LocalHttpServer& s, const std::string& image) {
                // A redirect within HTTP is followed, and the moved document works as usual.
                s.route(kDocument, Reply{.status = 302, .headers = {{"Location", "/moved.xml"}}});
                s.route("/moved.xml", document("<p name=\"Other\" image=\"" + image + "\"/>"));
            },
            true, 1, nullptr},
        StickerCase{"RedirectedToAFile",
                    [](LocalHttpServer& s, const std::string&) {
                        // A redirect to a file address gives the built-in sticker, and no picture
                        // is asked for.
                        s.route(kDocument, Reply{.status = 302,
                                                 .headers = {{"Location", "file:///etc/hosts"}}});
                    },
                    false, 0, nullptr},
        StickerCase{"ImageMissing",
                    [](LocalHttpServer& s, const std::string& image) {
                        // The picture is asked for once; on a 404 the built-in sticker stays.
                        s.route("/sticker.png", Reply{.status = 404});
                        s.route(kDocument, document("<p name=\"Other\" image=\"" + image + "\"/>"));
                    },
                    false, 1, nullptr},
        StickerCase{"ImageUndecodable",
                    [](LocalHttpServer& s, const std::string& image) {
                        // The picture arrives but cannot be decoded, so the built-in sticker
                        // stays.
                        s.route("/sticker.png", Reply{.body = "not a picture"});
                        s.route(kDocument, document("<p name=\"Other\" image=\"" + image + "\"/>"));
                    },
                    false, 1, nullptr},
        StickerCase{"ImageNotOnTheWeb",
                    [](LocalHttpServer& s, const std::string&) {
                        // A file address is refused before any request is made, with a trace line.
                        s.route(kDocument,
                                document("<p name=\"Other\" image=\"file:///etc/hosts\"/>"));
                    },
                    false, 0, "not an http or https address"}),
    [](const auto& info) { return std::string(info.param.name); });

// animateFirst is set from the entrance flag and the document's animate attribute, carried over
// between shows of one screen.
TEST_F(HomeScreenTest, AnimateAttributeDecidesTheDropInOfDownloadedStickers) {
    useServer();
    server.route("/sticker.png", Reply{.body = nettest::pngBytes(kDownloadedWidth, 90)});
    struct Show {
        bool entrance;
        const char* attribute;  // the document's animate, or null for none
        bool animateFirst;
    };
    // Consecutive shows of one screen: a document without the attribute keeps the last value.
    const Show shows[] = {{true, nullptr, true}, {true, "TRUE", false},  {true, nullptr, false},
                          {true, "true", true},  {false, "true", false}, {true, nullptr, false}};
    int n = 0;
    // In order: no attribute on the first show gives true; "TRUE" gives false, since only
    // lower-case "true" counts; no attribute keeps false; "true" gives true; "true" without the
    // entrance gives false; and no attribute keeps that false.
    for (const Show& s : shows) {
        std::string attributes = "name=\"Other\" image=\"" + imageAddress() + "\"";
        if (s.attribute) attributes += std::string(" animate=\"") + s.attribute + "\"";
        server.route(kDocument, document(stickerDocument(attributes)));
        show(s.entrance);
        ASSERT_TRUE(waitForSticker()) << n;
        EXPECT_EQ(home->animateFirst, s.animateFirst) << n;
        EXPECT_EQ(home->crossPromoButt->width(), kDownloadedWidth) << n;
        // A sticker that drops in is still above the top edge when it first appears.
        EXPECT_EQ(home->crossPromoButt->y() < 0, s.animateFirst) << n;
        // Hidden so the next show builds the screen again with the next document.
        hide();
        ++n;
    }
}

// The document names this app, so the built-in sticker stays, but its animate attribute is still
// read.
TEST_F(HomeScreenTest, DocumentNamingThisAppStillSetsAnimateFirst) {
    useServer();
    server.route(kDocument, document(stickerDocument("name=\"Wavelorn\" image=\"" + imageAddress() +
                                                     "\" animate=\"false\"")));
    show(true);
    ASSERT_TRUE(waitForSticker());
    EXPECT_FALSE(home->animateFirst);
    // The built-in sticker drops in with the entrance animation all the same.
    EXPECT_LT(home->crossPromoButt->y(), 0);
    EXPECT_EQ(home->crossPromoButt->width(), shelltest::kStickerSize);
}

// In the first round the document stalls 300 ms; in the second the picture does.
TEST_F(HomeScreenTest, LateAnswersAfterRemovalAreIgnored) {
    useServer();
    for (bool slowImage : {false, true}) {
        server.route(kDocument, Reply{.body = stickerDocument("name=\"Other\" image=\"" +
                                                              imageAddress() + "\""),
                                      .stallMs = slowImage ? 0 : 300});
        server.route("/sticker.png", Reply{.body = nettest::pngBytes(kDownloadedWidth, 90),
                                           .stallMs = slowImage ? 300 : 0});
        show(false);
        if (slowImage) {
            // Waits for the picture request to start, so the removal falls between the document
            // and the picture.
            ASSERT_TRUE(framesUntil([this] { return home->imageLoader != nullptr; }));
        }
        hide();
        EXPECT_EQ(home->numChildren(), 0);
        // Every answer lands after the removal. Two more frames give any late handler a chance to
        // add the sticker.
        ASSERT_TRUE(downloadsSettled());
        kit::Lib::step(2);
        EXPECT_FALSE(stickerShown()) << slowImage;
        EXPECT_EQ(home->numChildren(), 0) << slowImage;
    }
}

TEST_F(HomeScreenTest, DataServerThatCannotBeReachedGivesTheBuiltInSticker) {
    // A port that refuses connections; the failure is reported on a later frame.
    nettest::RefusingPort refusing;
    useDataServer("http://127.0.0.1:" + std::to_string(refusing.port()));
    show(true);
    EXPECT_FALSE(stickerShown());  // the outcome comes on a later frame
    ASSERT_TRUE(waitForSticker());
    EXPECT_EQ(home->crossPromoButt->width(), shelltest::kStickerSize);
    // The built-in sticker starts at its entrance position, since the animation is on.
    EXPECT_EQ(home->crossPromoButt->y(), -20 - shelltest::kStickerSize);
}

// The count goes 1 then 2. The document names this app, so the image "x" is never fetched.
TEST_F(HomeScreenTest, EveryShowAsksForTheDocumentAgain) {
    useServer();
    server.route(kDocument, document(stickerDocument("name=\"Wavelorn\" image=\"x\"")));
    for (int i = 1; i <= 2; ++i) {
        show(false);
        ASSERT_TRUE(waitForSticker());
        EXPECT_EQ(server.requests(kDocument), i);
        hide();
    }
}

// Seven bitmaps belong to the screen and lose their pixels on removal. The play button's image
// comes through Assets and keeps its pixels.
TEST_F(HomeScreenTest, RemovalReleasesEveryImageButThePlayButtons) {
    show(false);
    std::vector<std::shared_ptr<kit::BitmapData>> owned = {home->homeBackground->bd,
                                                           home->crossPromoBmp->bitmapData(),
                                                           home->mainLogoBmp->bitmapData(),
                                                           home->appLogoBmp->bitmapData(),
                                                           home->facebookIconBmp->bitmapData(),
                                                           home->twitterIconBmp->bitmapData(),
                                                           home->websiteIconBmp->bitmapData()};
    for (const auto& pixels : owned) ASSERT_TRUE(pixels && pixels->hasPixels());
    auto play = wavelorn::Assets::getBitmapData("assets/images/ui_Play.png");

    hide();
    for (const auto& pixels : owned) EXPECT_FALSE(pixels->hasPixels());
    EXPECT_TRUE(play->hasPixels());
    EXPECT_EQ(home->numChildren(), 0);
    // The bitmap members are reset to null on removal, and the next show builds them again.
    EXPECT_FALSE(home->mainLogoBmp);
    EXPECT_FALSE(home->crossPromoBmp);

    show(false);
    EXPECT_EQ(home->numChildren(), 8);
    EXPECT_TRUE(home->mainLogoBmp->bitmapData()->hasPixels());
    EXPECT_EQ(home->mainLogo->x(), 212);
}

// The listener records whether a sound was already set when START_GAME arrived. Finding none shows
// the event comes before the button's sound, which still starts even though the screen is removed
// inside the handler.
TEST_F(HomeScreenTest, PlayButtonAsksForTheGameBeforeItsSoundEvenWhenSwappedAway) {
    show(false);
    auto* sounds = wavelorn::SoundManager::getInstance();
    int started = 0;
    bool soundAlreadyPlaying = true;
    home->addEventListener(wavelorn::AppEventType::START_GAME, [&](kit::Event&) {
        ++started;
        soundAlreadyPlaying = sounds->soundChannel != nullptr;
        hide();  // the main class switches to the scene inside the handler
    });
    const auto& menu = *home->mainMenu;
    // 20 pixels inside the play button's top-left corner.
    press(menu.x() + 20, menu.y() + 20);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(soundAlreadyPlaying);
    EXPECT_TRUE(sounds->soundChannel);
    EXPECT_EQ(home->numChildren(), 0);
    // The release arrives after the screen has left the stage.
    release(menu.x() + 20, menu.y() + 20);
}

// (70, 70) falls inside the sticker at the origin. A second show and press raise the event again,
// so the listeners survive a removal.
TEST_F(HomeScreenTest, StickerAsksForMoreAppsAndMayBeSwappedAway) {
    show(false);
    int asked = 0;
    home->addEventListener(wavelorn::AppEventType::SHOW_MORE_APPS, [&](kit::Event&) {
        ++asked;
        hide();
    });
    press(70, 70);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(home->numChildren(), 0);
    release(70, 70);
    show(false);
    press(70, 70);
    EXPECT_EQ(asked, 2);
}

// Each press lands 30 pixels into an icon at x 949 and y 15, 86 and 157.
TEST_F(HomeScreenTest, LinkIconsOpenTheirPagesAndARefusalChangesNothing) {
    show(false);
    const double x = 949 + 30;
    for (double y : {15 + 30, 86 + 30, 157 + 30}) {
        press(x, y);
        release(x, y);
    }
    // One address per icon, in the order they were pressed.
    EXPECT_EQ(opened, (std::vector<std::string>{Settings::FACEBOOK_LINK, Settings::TWITTER_LINK,
                                                Settings::WEBSITE_LINK}));
    // The refused opening is still recorded, which makes the fourth entry. The screen does not
    // throw, keeps its layout and writes a trace line.
    openerSucceeds = false;
    EXPECT_NO_THROW(press(x, 45));
    release(x, 45);
    EXPECT_EQ(opened.size(), 4u);
    EXPECT_EQ(home->numChildren(), 8);
    EXPECT_EQ(home->facebookIcon->y(), 15);
    EXPECT_TRUE(traced("Link not opened"));
}

}  // namespace
