/*
 * Shows the cross-promotion screen: a vertically scrolling grid of app icons over a backdrop, with
 * a footer, a back button, and loading or no-connection pictures. construct builds the fixed parts
 * and starts two downloads, one for the footer picture and one for the app list. appDataLoaded
 * parses the list, and readApp starts one icon download per usable entry, counting it in numApps.
 * Each finished or failed icon adds to numAppsLoaded and calls draw, which lays the grid out only
 * once the two counts match. Presses are tracked across this_onMouseDown, onMouseDown, onMouseMove
 * and the icon handlers, so that a drag does not open a store link, and onRemoved tears everything
 * down and closes unfinished downloads.
 */
#include "shell/PromoScreen.h"

#include <string>

#include "foundation/AppEventTypes.h"
#include "foundation/Assets.h"
#include "foundation/Corvane_Event.h"
#include "foundation/SoundManager.h"
#include "kit/base/Error.h"
#include "kit/base/Trace.h"
#include "kit/net/Links.h"
#include "kit/net/LoaderInfo.h"
#include "kit/net/URLRequest.h"
#include "kit/stage/Lib.h"
#include "kit/xml/Document.h"
#include "kit/xml/XmlError.h"
#include "shell/PromoButt.h"
#include "shell/ShellSettings.h"
#include "shell/ShrinkToFit.h"
#include "shell/WebAddress.h"

namespace wavelorn {

namespace {

constexpr const char* kBackdrop = "assets/images/CrossPromo_BG.jpg";
constexpr const char* kBuiltInFooter = "assets/images/CrossPromo_Footer.jpg";
constexpr const char* kBackButton = "assets/images/ui_Back.png";
constexpr const char* kNoConnection = "assets/images/ui_noInternet.png";
constexpr const char* kLoading = "assets/images/ui_Loading.png";
constexpr const char* kButtonSound = "assets/sounds/pop.wav";
constexpr const char* kLiveStatus = "Live";

// The grid: three icons a row from (60, 60), 20 pixels apart.
constexpr double kGridLeft = 60;
constexpr double kGridTop = 60;
constexpr double kGridGap = 20;
constexpr int kIconsPerRow = 3;
// The grid is laid out for 200-pixel icons: three a row end 700 pixels in on the 1024-pixel
// stage, and rows fall 220 apart. A larger icon is shrunk into this box as it arrives, so no
// icon pushes its row off the screen and thirty icons hold some 5 MB of pixels.
constexpr int kIconBox = 200;
// The grid's lower edge stops this far above the footer.
constexpr double kFooterClearance = 60;
// A gesture that moves further than this (vertically) is a drag, not a tap.
constexpr double kTapSlop = 50;

// Loads a private copy rather than the cached one, so disposePixels on it leaves other users of
// the asset untouched.
std::shared_ptr<kit::Bitmap> privateBitmap(const char* id) {
    auto bitmap = kit::make<kit::Bitmap>(Assets::getBitmapData(id, false));
    bitmap->setSmoothing(true);
    return bitmap;
}

// Frees only the pixels; the bitmap object stays, and callers null or remove it themselves.
void disposePixels(const std::shared_ptr<kit::Bitmap>& bitmap) {
    if (bitmap && bitmap->bitmapData()) bitmap->bitmapData()->dispose();
}

}  // namespace

PromoScreen::PromoScreen() {
    numAppsLoaded = 0;
    numApps = 0;
    appSettings = AppSettings::getInstance();
    initListeners();
}

void PromoScreen::initListeners() {
    // The counters are reset here too, so a screen whose listeners are hooked again starts
    // counting from zero.
    numApps = 0;
    numAppsLoaded = 0;
    if (!hasEventListener(kit::Event::ADDED_TO_STAGE)) {
        addEventListener(kit::Event::ADDED_TO_STAGE, this, &PromoScreen::onAdded);
    }
    if (!hasEventListener(kit::Event::REMOVED_FROM_STAGE)) {
        addEventListener(kit::Event::REMOVED_FROM_STAGE, this, &PromoScreen::onRemoved);
    }
}

void PromoScreen::onAdded(kit::Event&) {
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &PromoScreen::onAdded);
    // onAdded unhooks itself, so construct runs once per hooking of the listeners.
    construct();
}

void PromoScreen::construct() {
    const kit::Stage* stage = kit::Lib::stage();
    const double stageWidth = stage ? stage->stageWidth() : 0;
    const double stageHeight = stage ? stage->stageHeight() : 0;

    // Each show starts with links enabled and no recorded press point.
    disableLinks = false;
    hitPointY = 0;
    // Listens on the screen itself, so presses anywhere (footer and back button included) reset
    // the gesture state.
    addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &PromoScreen::this_onMouseDown);

    background = kit::make<BitmapContainer>(assetRecord(kBackdrop));
    addChild(background);
    background->setX(0);
    background->setY(0);

    // Its bounds stay 0 until the grid is drawn, so it cannot move before then.
    scrollContainer = kit::make<ThrowScroller>();
    // A press on the grid starts watching movement, and a release stops it.
    scrollContainer->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &PromoScreen::onMouseDown);
    scrollContainer->addEventListener(kit::MouseEvent::MOUSE_UP, this, &PromoScreen::onMouseUp);
    scrollContainer->dir = "V";

    // Invisible, but hit by presses: a press anywhere in the view starts a drag.
    scrollBG = kit::make<kit::Shape>();
    scrollBG->setName("scrollBG");
    scrollBG->graphics().clear();
    scrollBG->graphics().beginFill(0xFFFFFF, 0);
    // Sized to the stage for now; draw stretches it to the grid's height.
    scrollBG->graphics().drawRect(0, 0, stageWidth, stageHeight);
    scrollBG->graphics().endFill();
    scrollContainer->addChild(scrollBG);
    addChild(scrollContainer);
    scrollContainer->setX(0);
    scrollContainer->setY(0);

    footerBmp = privateBitmap(kBuiltInFooter);
    footerBmp->setX(0);
    // The footer sits flush with the stage bottom; for example, 768 - 100 = 668 for a 100-pixel
    // footer on a 768-pixel stage.
    footerBmp->setY(stageHeight - footerBmp->height());
    addChild(footerBmp);

    // Without a data server nothing is asked for: the built-in footer stays and the list
    // gives way to the no-connection picture below.
    const std::string server = ShellSettings::dataServer();
    // Made even without a server, so onRemoved can unhook and close it the same way.
    footerImageLoader = kit::make<kit::Loader>();
    if (!server.empty()) {
        footerImageLoader->load(
            kit::URLRequest(ShellSettings::dataAddress(server, ShellSettings::FOOTER_IMAGE_PATH)));
        // Only COMPLETE is heard, so a failed footer download leaves the built-in footer in place.
        footerImageLoader->contentLoaderInfo()->addEventListener(
            kit::Event::COMPLETE, this, &PromoScreen::footerImageCompleteListener);
    }

    backButt = kit::make<kit::Sprite>();
    backButt->setName("backButt");
    backButtBmp = privateBitmap(kBackButton);
    backButt->addChild(backButtBmp);
    backButt->setX(60);
    // 14 pixels below the footer's top edge, so the back button sits on the footer.
    backButt->setY(footerBmp->y() + 14);
    backButt->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &PromoScreen::backToHome);
    addChild(backButt);

    noInternet = kit::make<kit::Sprite>();
    noInternetBmp = privateBitmap(kNoConnection);
    noInternet->addChild(noInternetBmp);
    noInternet->setX((stageWidth - noInternetBmp->width()) * 0.5);
    // Built centred but not added; showNoConnection adds it.
    noInternet->setY((stageHeight - noInternetBmp->height()) * 0.5);

    loading = kit::make<kit::Sprite>();
    loadingBmp = privateBitmap(kLoading);
    loading->addChild(loadingBmp);
    loading->setX((stageWidth - loadingBmp->width()) * 0.5);
    loading->setY((stageHeight - loadingBmp->height()) * 0.5);
    // The loading picture shows until draw or showNoConnection takes it away.
    addChild(loading);

    loader = kit::make<kit::URLLoader>();
    if (server.empty()) {
        // With no server the list is never asked for, and the loading picture gives way at once.
        showNoConnection();
        return;
    }
    loader->load(kit::URLRequest(ShellSettings::dataAddress(server, ShellSettings::APP_LIST_PATH)));
    loader->addEventListener(kit::Event::COMPLETE, this, &PromoScreen::appDataLoaded);
    loader->addEventListener(kit::Event::IO_ERROR, this, &PromoScreen::onError);
}

void PromoScreen::stopHearingList() {
    if (!loader) return;
    // The checks let this run again after the listeners are gone, as onRemoved does.
    if (loader->hasEventListener(kit::Event::COMPLETE)) {
        loader->removeEventListener(kit::Event::COMPLETE, this, &PromoScreen::appDataLoaded);
    }
    if (loader->hasEventListener(kit::Event::IO_ERROR)) {
        loader->removeEventListener(kit::Event::IO_ERROR, this, &PromoScreen::onError);
    }
}

// Takes the dispatcher that fired, so each icon's LoaderInfo is unhooked on its own.
void PromoScreen::stopHearingIcon(kit::EventDispatcher& info) {
    info.removeEventListener(kit::Event::COMPLETE, this, &PromoScreen::completeListener);
    info.removeEventListener(kit::Event::IO_ERROR, this, &PromoScreen::iconErrorListener);
}

void PromoScreen::appDataLoaded(kit::Event& event) {
    stopHearingList();
    auto* source = event.targetAs<kit::URLLoader>();
    std::vector<kit::xml::Element> apps;
    try {
        // A malformed list shows the no-connection picture instead of a grid.
        apps = kit::xml::parseRoot(source ? source->data() : std::string()).nodes("app");
    } catch (const kit::xml::XmlError& error) {
        kit::trace(std::string("The app list cannot be read: ") + error.what());
        showNoConnection();
        return;
    }
    if (apps.size() > size_t(MAX_APPS)) {
        kit::trace("The app list names " + std::to_string(apps.size()) + " apps; only the first " +
                   std::to_string(MAX_APPS) + " are read");
        // With MAX_APPS at 30, for example, a 40-entry list keeps only entries 0 to 29.
        apps.erase(apps.begin() + MAX_APPS, apps.end());
    }
    // The entries are rebuilt from this list alone.
    appsArray.clear();
    for (const auto& app : apps) {
        try {
            // An entry missing a node throws, and only that entry is lost; the others still load.
            readApp(app);
        } catch (const kit::xml::XmlError& error) {
            kit::trace(std::string("An entry of the app list is skipped: ") + error.what());
        }
    }
    // Nothing to wait for: the (empty) grid replaces the loading picture at once.
    if (numApps == 0) draw();
}

// Adds one entry and one icon download, or nothing when the entry names this app or has no web
// address for its icon.
void PromoScreen::readApp(const kit::xml::Element& app) {
    const std::string name = app.node("name").innerData();
    // The running app is left out of its own list.
    if (name == appSettings->appName) return;
    const std::string status = app.node("status").innerData();
    // A "Live" status picks the live icon; any other status picks the disabled one.
    const std::string icon =
        app.node(status == kLiveStatus ? "iconLive" : "iconDisabled").innerData();
    PromoAppEntry entry{.loader = nullptr,
                        .appStoreLink_ios = app.node("appStoreLink_ios").innerData(),
                        .appStoreLink_webos = app.node("appStoreLink_webos").innerData(),
                        .appStoreLink_android = app.node("appStoreLink_android").innerData(),
                        .status = status,
                        .name = name};
    if (!isWebAddress(icon)) {
        kit::trace("An entry of the app list is skipped: its icon is not an http or https address");
        return;
    }
    // Each entry owns its Loader, and draw later puts that Loader into the grid as the icon
    // itself.
    entry.loader = kit::make<kit::Loader>();
    entry.loader->load(kit::URLRequest(icon));
    const auto& info = entry.loader->contentLoaderInfo();
    info->addEventListener(kit::Event::COMPLETE, this, &PromoScreen::completeListener);
    info->addEventListener(kit::Event::IO_ERROR, this, &PromoScreen::iconErrorListener);
    appsArray.push_back(std::move(entry));
    // Only entries whose download started are counted, which matches the number of completions
    // that draw waits for.
    numApps = numApps + 1;
}

void PromoScreen::onError(kit::Event&) {
    stopHearingList();
    showNoConnection();
}

void PromoScreen::showNoConnection() {
    // The bitmap fields serve as markers: draw and onRemoved null them once their pictures are
    // gone, so a picture already dropped is neither removed nor added again.
    if (loadingBmp) removeChild(loading);
    if (noInternetBmp) addChild(noInternet);
}

void PromoScreen::completeListener(kit::Event& event) {
    // Unhooking the LoaderInfo that fired means each icon counts once.
    if (auto* info = event.currentTarget()) stopHearingIcon(*info);
    // Shrunk at once rather than when the grid is drawn: the large pixels are let go of before
    // the next icon arrives, so the icons waiting for the grid stay small.
    if (auto* info = event.targetAs<kit::LoaderInfo>(); info && info->content()) {
        const auto& icon = info->content();
        icon->setBitmapData(shrinkToFit(icon->bitmapData(), kIconBox, kIconBox));
    }
    // Counted after the shrink; draw then checks whether this was the last icon.
    numAppsLoaded = numAppsLoaded + 1;
    draw();
}

void PromoScreen::iconErrorListener(kit::Event& event) {
    if (auto* info = event.currentTarget()) stopHearingIcon(*info);
    // A failed icon still counts, or draw would wait for it forever; draw then leaves it out of
    // the grid.
    numAppsLoaded = numAppsLoaded + 1;
    draw();
}

void PromoScreen::draw() {
    // Returns until every started icon has finished or failed; with five icons, the first four
    // calls return and the fifth draws.
    if (numAppsLoaded != numApps || !scrollContainer) return;
    // Once a grid is drawn the no-connection picture can no longer be needed, so its pixels go
    // now.
    if (noInternetBmp) {
        disposePixels(noInternetBmp);
        noInternetBmp = nullptr;
    }
    if (loadingBmp) {
        disposePixels(loadingBmp);
        loadingBmp = nullptr;
        removeChild(loading);
    }

    double x = kGridLeft;
    double y = kGridTop;
    int placed = 0;
    for (const PromoAppEntry& entry : appsArray) {
        // An icon that failed has no picture and no place in the grid.
        const std::shared_ptr<kit::Bitmap> icon = entry.loader ? entry.loader->content() : nullptr;
        if (!icon) continue;
        auto butt = kit::make<PromoButt>();
        butt->clickable = false;
        // The store link rides in the button's name, and openStoreLink reads it back.
        butt->setName(entry.appStoreLink_webos);
        butt->appName = entry.name;
        // Every third icon starts a new row: x returns to 60 and y moves down by that icon's
        // height plus 20, so 200-pixel icons give rows at y 60, 280 and 500.
        if (placed > 0 && placed % kIconsPerRow == 0) {
            x = kGridLeft;
            y = y + icon->height() + kGridGap;
        }
        // The Loader is the icon's display object, and PromoButt detaches it when leaving the
        // stage.
        butt->addChild(entry.loader);
        butt->setX(x);
        butt->setY(y);
        // Only live apps take taps; the others show but do nothing.
        if (entry.status == kLiveStatus) {
            butt->addEventListener(kit::MouseEvent::MOUSE_UP, this, &PromoScreen::openStoreLink);
            butt->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &PromoScreen::buttMouseDown);
        }
        scrollContainer->addChild(butt);
        // 200-pixel icons sit at x 60, 280 and 500.
        x = x + icon->width() + kGridGap;
        ++placed;
    }

    const kit::Stage* stage = kit::Lib::stage();
    const double stageHeight = stage ? stage->stageHeight() : 0;
    // Stretched to the container's height, which already counts scrollBG at stage height, so the
    // hit area covers the whole grid.
    if (scrollBG) scrollBG->setHeight(scrollContainer->height());
    scrollContainer->maxY = 0;
    // minY lets the grid scroll up until its bottom edge is kFooterClearance above the footer; for
    // example, 768 - 100 - 60 - 1000 = -392 for a 1000-pixel container.
    scrollContainer->minY = stageHeight - (footerBmp ? footerBmp->height() : 0) - kFooterClearance -
                            scrollContainer->height();
}

void PromoScreen::footerImageCompleteListener(kit::Event& event) {
    // The footer picture is taken once.
    footerImageLoader->contentLoaderInfo()->removeEventListener(
        kit::Event::COMPLETE, this, &PromoScreen::footerImageCompleteListener);
    auto* info = event.targetAs<kit::LoaderInfo>();
    // Once onRemoved has nulled footerBmp, a late picture is not taken.
    if (!footerBmp || !info || !info->content()) return;
    // The footer keeps its place; only its picture changes.
    disposePixels(footerBmp);
    footerBmp->setBitmapData(info->content()->bitmapData());
}

void PromoScreen::onMouseDown(kit::MouseEvent&) {
    if (scrollContainer) {
        // Records the press height in the screen's coordinates; onMouseMove measures from it until
        // onMouseUp stops the watch.
        hitPointY = mouseY();
        scrollContainer->addEventListener(kit::MouseEvent::MOUSE_MOVE, this,
                                          &PromoScreen::onMouseMove);
    }
}

void PromoScreen::this_onMouseDown(kit::MouseEvent& event) {
    // Every gesture starts afresh: a drag released away from the icons disarms no later tap,
    // and only the icon that this press began on may open on its release. Presses off the
    // grid (on the footer) count too, or an icon let go of over the footer stays armed.
    disableLinks = false;
    auto* pressed = dynamic_cast<kit::DisplayObject*>(event.target());
    if (!scrollContainer) return;
    for (const auto& child : scrollContainer->children()) {
        auto* butt = dynamic_cast<PromoButt*>(child.get());
        // The press reaches the icon before the screen, so buttMouseDown has already armed the
        // pressed icon; the contains test keeps that one armed while every other icon is disarmed.
        if (butt && !butt->contains(pressed)) butt->clickable = false;
    }
}

void PromoScreen::onMouseMove(kit::MouseEvent&) {
    // A press at y 300 dragged to y 360 moves 60, which is more than 50, so links stay off for the
    // rest of the gesture.
    if (abs(hitPointY - mouseY()) > kTapSlop) disableLinks = true;
}

// Stops the movement watch only; openStoreLink reads disableLinks and resets it itself.
void PromoScreen::onMouseUp(kit::MouseEvent&) {
    if (scrollContainer) {
        scrollContainer->removeEventListener(kit::MouseEvent::MOUSE_MOVE, this,
                                             &PromoScreen::onMouseMove);
    }
}

void PromoScreen::buttMouseDown(kit::MouseEvent& event) {
    if (auto* butt = event.currentTargetAs<PromoButt>()) butt->clickable = true;
}

void PromoScreen::openStoreLink(kit::MouseEvent& event) {
    auto* butt = event.currentTargetAs<PromoButt>();
    // Opens only when the gesture was not a drag and this icon was armed by its press.
    if (!disableLinks && butt && butt->clickable) {
        const std::string link = butt->name();
        if (!isWebAddress(link)) {
            kit::trace("A store link that is not an http or https address is not opened");
        } else {
            try {
                // The product page opens as a web page; any other link goes to the application
                // manager service as a quoted JSON target.
                if (link == ShellSettings::PRODUCT_PAGE) {
                    kit::Lib::getURL(link);
                } else {
                    kit::PDLServiceCall(ShellSettings::APPLICATION_MANAGER_OPEN,
                                        "{\"target\":" + kit::jsonQuote(link) + "}");
                }
            } catch (const kit::Error&) {
                // The kit has written why; the screen stays as it was.
            }
        }
    }
    // Reset after every release on a live icon, whether or not a link was opened.
    disableLinks = false;
}

void PromoScreen::backToHome(kit::MouseEvent&) {
    playButtonSound();
    Corvane_Event event(AppEventType::EXIT_PROMO_SCREEN, {});
    dispatchEvent(event);
}

void PromoScreen::playButtonSound() {
    SoundManager::getInstance()->playSound(kButtonSound);
}

// The absolute value that onMouseMove uses for the drag distance.
double PromoScreen::abs(double value) {
    return value < 0 ? -value : value;
}

void PromoScreen::onRemoved(kit::Event&) {
    removeEventListener(kit::Event::REMOVED_FROM_STAGE, this, &PromoScreen::onRemoved);
    removeEventListener(kit::MouseEvent::MOUSE_DOWN, this, &PromoScreen::this_onMouseDown);
    // Reset, so a later show counts its icons from zero.
    numApps = 0;
    numAppsLoaded = 0;

    if (background) {
        background->destroy();
        removeChild(background);
    }
    if (scrollContainer) {
        // scrollBG is taken out first, so the loop below meets only icon buttons.
        if (scrollBG) scrollContainer->removeChild(scrollBG);
        while (scrollContainer->numChildren() > 0) {
            auto child = scrollContainer->getChildAt(0);
            child->removeEventListener(kit::MouseEvent::MOUSE_UP, this,
                                       &PromoScreen::openStoreLink);
            child->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this,
                                       &PromoScreen::buttMouseDown);
            // The container is still on the stage here, so each removal runs PromoButt's
            // onRemoved, which detaches the icon's loader.
            scrollContainer->removeChildAt(0);
        }
        removeChild(scrollContainer);
        scrollContainer->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this,
                                             &PromoScreen::onMouseDown);
        scrollContainer->removeEventListener(kit::MouseEvent::MOUSE_UP, this,
                                             &PromoScreen::onMouseUp);
    }
    if (footerBmp) {
        disposePixels(footerBmp);
        removeChild(footerBmp);
        footerBmp = nullptr;
    }
    if (backButtBmp) {
        disposePixels(backButtBmp);
        backButtBmp = nullptr;
        removeChild(backButt);
    }
    if (backButt) {
        backButt->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this, &PromoScreen::backToHome);
    }
    if (noInternetBmp) {
        disposePixels(noInternetBmp);
        noInternetBmp = nullptr;
        removeChild(noInternet);
    }
    if (loadingBmp) {
        disposePixels(loadingBmp);
        loadingBmp = nullptr;
        removeChild(loading);
    }
    // Downloads still under way are dropped, not left to finish (or fail) unheard: a late one
    // neither counts toward nor draws the grid of a later show.
    stopHearingList();
    // Closing drops the list download if it has not finished yet.
    if (loader) loader->close();
    if (footerImageLoader) {
        footerImageLoader->contentLoaderInfo()->removeEventListener(
            kit::Event::COMPLETE, this, &PromoScreen::footerImageCompleteListener);
        footerImageLoader->close();
    }
    for (const PromoAppEntry& entry : appsArray) {
        if (!entry.loader) continue;
        // Each icon's listeners come off before its download is closed.
        stopHearingIcon(*entry.loader->contentLoaderInfo());
        entry.loader->close();
    }
    // Clearing the entries lets go of their loaders.
    appsArray.clear();
}

}  // namespace wavelorn
