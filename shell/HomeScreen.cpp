/*
 * Builds the home screen's children each time it reaches the stage, and tears them down each time
 * it leaves. onAdded calls construct, which places the backdrop, logo, title, three link icons and
 * the play menu, animating them in with elastic tweens when asked, and requests a sticker document
 * from the data server. promoDataLoaded reads the answer and may start a second download for the
 * sticker's own picture. Every outcome handled here (no server, a failed or unusable document, a
 * finished or failed image) ends in addCrossPromoButt, so the sticker appears. removeHome disposes
 * the private pixels, unhooks listeners and closes unfinished downloads, while presses become app
 * events dispatched on the screen or opened web pages.
 */
#include "shell/HomeScreen.h"

#include <algorithm>

#include "foundation/AppEventTypes.h"
#include "foundation/Assets.h"
#include "foundation/Corvane_Event.h"
#include "kit/base/Error.h"
#include "kit/base/Trace.h"
#include "kit/net/LoaderInfo.h"
#include "kit/net/URLRequest.h"
#include "kit/stage/Lib.h"
#include "kit/timing/Actuate.h"
#include "kit/xml/Document.h"
#include "kit/xml/XmlError.h"
#include "shell/BitmapContainer.h"
#include "shell/ShellSettings.h"
#include "shell/WebAddress.h"

namespace wavelorn {

namespace {

// The sticker, logo, title and icon pictures are loaded as private copies through imageSprite, so
// release can dispose their pixels without touching any cached copy.
constexpr const char* kBackdrop = "assets/images/homeScreen.jpg";
constexpr const char* kBuiltInSticker = "assets/images/CrossPromo_Sticker.png";
constexpr const char* kLogo = "assets/images/mainLogo.png";
constexpr const char* kTitle = "assets/images/appTitle.png";
constexpr const char* kFacebookIcon = "assets/images/ui_socialIcons_Facebook.png";
constexpr const char* kTwitterIcon = "assets/images/ui_socialIcons_Twitter.png";
constexpr const char* kWebsiteIcon = "assets/images/ui_socialIcons_Website.png";
constexpr const char* kPlayButton = "assets/images/ui_Play.png";
constexpr const char* kPlaySound = "assets/sounds/pop.wav";

// Every drop-in springs into place over 1.3 s unless it says otherwise.
constexpr double kDropSeconds = 1.3;
// Elements start this far above the top edge.
constexpr double kAboveTop = 20;
// The built-in sticker's size, the box of a downloaded one when the built-in picture is missing.
constexpr double kStickerBox = 152;

// A sprite holding one smoothed bitmap of a private (uncached) copy of the image.
std::shared_ptr<kit::Sprite> imageSprite(const char* id, std::shared_ptr<kit::Bitmap>& bitmap) {
    // The bitmap goes back to the caller through the reference, so the caller's field holds it for
    // release; the sprite is what goes on the screen and takes presses.
    auto sprite = kit::make<kit::Sprite>();
    bitmap = kit::make<kit::Bitmap>(Assets::getBitmapData(id, false));
    bitmap->setSmoothing(true);
    sprite->addChild(bitmap);
    return sprite;
}

// Places the object just out of sight and then springs it down to toY once the delay has passed.
void dropIn(const std::shared_ptr<kit::DisplayObject>& object, double toY, double delaySeconds,
            double seconds = kDropSeconds) {
    // The object's bottom edge ends kAboveTop pixels above the stage top; for example, a
    // 100-pixel-tall logo starts at y = -120.
    object->setY(-kAboveTop - object->height());
    // The starting y is set at once, so the object waits out of sight for the whole delay.
    kit::Actuate::tween(object, seconds, {.y = toY})
        ->ease(kit::Elastic::easeOut)
        ->delay(delaySeconds);
}

// Disposes the pixels the screen owns and takes the picture off the screen.
void release(kit::Sprite& screen, std::shared_ptr<kit::Bitmap>& bitmap,
             const std::shared_ptr<kit::Sprite>& sprite) {
    // A null bitmap means the picture was never built or was already released, so a second call
    // neither disposes twice nor removes twice.
    if (!bitmap) return;
    if (bitmap->bitmapData()) bitmap->bitmapData()->dispose();
    bitmap = nullptr;
    // The sprite field itself is kept, so removeHome can still unhook its press listener after the
    // release.
    if (sprite) screen.removeChild(sprite);
}

}  // namespace

// Only the stage listeners are hooked here; no child exists until the screen is added to the
// stage.
HomeScreen::HomeScreen() {
    initListeners();
    appSettings = AppSettings::getInstance();
    animateFirst = true;
}

void HomeScreen::initListeners() {
    // Both handlers unhook themselves after one call, so a second build after a removal happens
    // only if initListeners runs again first.
    if (!hasEventListener(kit::Event::ADDED_TO_STAGE)) {
        addEventListener(kit::Event::ADDED_TO_STAGE, this, &HomeScreen::onAdded);
    }
    if (!hasEventListener(kit::Event::REMOVED_FROM_STAGE)) {
        addEventListener(kit::Event::REMOVED_FROM_STAGE, this, &HomeScreen::onRemoved);
    }
}

void HomeScreen::onAdded(kit::Event&) {
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &HomeScreen::onAdded);
    // Reads the public animate field at this moment, so it must be set before the screen is added
    // to the stage.
    construct(animate);
}

void HomeScreen::onRemoved(kit::Event&) {
    removeEventListener(kit::Event::REMOVED_FROM_STAGE, this, &HomeScreen::onRemoved);
    removeHome();
}

double HomeScreen::stageWidth() const {
    const kit::Stage* stage = kit::Lib::stage();
    // Without a stage every width comes out 0, and the centred children land at minus half their
    // own width.
    return stage ? stage->stageWidth() : 0;
}

void HomeScreen::construct(bool withAnimation) {
    const double width = stageWidth();

    // The background is added first, so everything added later draws over it.
    homeBackground = kit::make<GenericBackground>(assetRecord(kBackdrop));
    addChild(homeBackground);

    // The sticker waits for the document's answer before it is shown.
    crossPromoButt = imageSprite(kBuiltInSticker, crossPromoBmp);
    // The sticker starts at the left edge; addCrossPromoButt sets its y and adds it to the screen.
    crossPromoButt->setName("crossPromoButt");
    crossPromoButt->setX(0);
    // A press on the sticker dispatches SHOW_MORE_APPS through showMoreApps.
    crossPromoButt->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &HomeScreen::showMoreApps);

    // Without a data server nothing is asked for: the built-in sticker is shown below.
    const std::string server = ShellSettings::dataServer();
    // The loader is made even when there is no server, so stopHearingDocument and removeHome treat
    // it the same way; it is simply never started.
    loader = kit::make<kit::URLLoader>();
    if (!server.empty()) {
        loader->load(kit::URLRequest(
            ShellSettings::dataAddress(server, ShellSettings::STICKER_DOCUMENT_PATH)));
        loader->addEventListener(kit::Event::COMPLETE, this, &HomeScreen::promoDataLoaded);
        loader->addEventListener(kit::Event::IO_ERROR, this, &HomeScreen::onError);
    }

    mainLogo = imageSprite(kLogo, mainLogoBmp);
    addChild(mainLogo);
    // Centred on the stage: x = (width - logo width) / 2, so a 400-pixel logo on a 1024-pixel
    // stage sits at x = 312.
    mainLogo->setX((width - mainLogo->width()) * 0.5);
    if (withAnimation) {
        // The delays set the order of arrival: the logo at 0.5 s, the title at 0.7 s, the menu at
        // 1.8 s, the sticker at 1.9 s, and the icons at 2.0, 2.1 and 2.2 s.
        dropIn(mainLogo, 20, 0.5);
    } else {
        mainLogo->setY(20);
    }

    appLogo = imageSprite(kTitle, appLogoBmp);
    addChild(appLogo);
    appLogo->setX((width - appLogo->width()) * 0.5);
    if (withAnimation) {
        dropIn(appLogo, 250, 0.7);
    } else {
        appLogo->setY(250);
    }

    // Pointers to the member fields let one loop fill each icon's bitmap and sprite fields, which
    // removeHome later reads to release and unhook them.
    struct Icon {
        const char* id;
        std::shared_ptr<kit::Bitmap>* bitmap;
        std::shared_ptr<kit::Sprite>* sprite;
        void (HomeScreen::*open)(kit::MouseEvent&);
        double y;
        double delay;
    };
    const Icon icons[] = {
        {kFacebookIcon, &facebookIconBmp, &facebookIcon, &HomeScreen::openFacebook, 15, 2.0},
        {kTwitterIcon, &twitterIconBmp, &twitterIcon, &HomeScreen::openTwitter, 86, 2.1},
        {kWebsiteIcon, &websiteIconBmp, &websiteIcon, &HomeScreen::openWebsite, 157, 2.2},
    };
    for (const Icon& icon : icons) {
        auto sprite = imageSprite(icon.id, *icon.bitmap);
        *icon.sprite = sprite;
        addChild(sprite);
        // Right-aligned 15 pixels in from the stage edge, in a column at y 15, 86 and 157, which
        // are 71 pixels apart.
        sprite->setX(width - sprite->width() - 15);
        sprite->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, icon.open);
        if (withAnimation) {
            dropIn(sprite, icon.y, icon.delay);
        } else {
            sprite->setY(icon.y);
        }
    }

    mainMenu = kit::make<Menu>();
    mainMenu->addMenuItems(
        {{.assetPath = kPlayButton, .soundPath = kPlaySound, .mouseDown = START_GAME_EVENT}});
    mainMenu->addEventListener(START_GAME_EVENT, this, &HomeScreen::startGame);
    // y is set before center, so menuX and menuY record the menu's final resting place at full
    // scale.
    mainMenu->setY(621);
    mainMenu->center();
    // These are read at scale 1, because center measures the current width, and the width includes
    // the scale.
    const double menuX = mainMenu->x();
    const double menuY = mainMenu->y();
    if (withAnimation) {
        // The button grows from the middle of the stage's width into its place.
        mainMenu->setScaleX(0);
        mainMenu->setScaleY(0);
        // At scale 0 the width measures 0, so x becomes half the stage width (512 on a 1024-pixel
        // stage), and the tween then slides x back to menuX as the scale returns to 1.
        mainMenu->center();
        kit::Actuate::tween(mainMenu, 0.5, {.x = menuX, .y = menuY, .scaleX = 1, .scaleY = 1})
            ->ease(kit::Elastic::easeOut)
            ->delay(1.8);
    }
    addChild(mainMenu);

    // With no server no document will arrive, so the built-in sticker is placed now, following the
    // animate field; with a server it waits for promoDataLoaded or onError.
    if (server.empty()) addCrossPromoButt(animate);
}

void HomeScreen::addCrossPromoButt(bool withDropIn) {
    // Does nothing before construct has made the sticker.
    if (!crossPromoButt) return;
    addChild(crossPromoButt);
    if (withDropIn) {
        // The sticker lands in the top-left corner, since construct set its x to 0.
        dropIn(crossPromoButt, 0, 1.9);
    } else {
        crossPromoButt->setY(0);
    }
}

// Both outcomes are unhooked together, so whichever fires first is the only one handled, and
// removeHome can call this after an answer has already arrived.
void HomeScreen::stopHearingDocument() {
    if (!loader) return;
    loader->removeEventListener(kit::Event::COMPLETE, this, &HomeScreen::promoDataLoaded);
    loader->removeEventListener(kit::Event::IO_ERROR, this, &HomeScreen::onError);
}

void HomeScreen::stopHearingImage() {
    if (!imageLoader) return;
    // A Loader's events come from its contentLoaderInfo, so that is where the listeners sit.
    const auto& info = imageLoader->contentLoaderInfo();
    info->removeEventListener(kit::Event::COMPLETE, this, &HomeScreen::completeListener);
    info->removeEventListener(kit::Event::IO_ERROR, this, &HomeScreen::imageErrorListener);
}

void HomeScreen::promoDataLoaded(kit::Event& event) {
    stopHearingDocument();
    auto* source = event.targetAs<kit::URLLoader>();
    try {
        // A malformed body leaves fast empty, and the check below then falls through to the
        // built-in sticker.
        fast = kit::xml::parseRoot(source ? source->data() : std::string());
    } catch (const kit::xml::XmlError& error) {
        kit::trace(std::string("The promotion sticker document cannot be read: ") + error.what());
        fast.reset();
    }
    // The document needs both a name and an image attribute; without either of them, the built-in
    // sticker shows.
    if (fast && fast->has("name") && fast->has("image")) {
        // "true" keeps the drop-in only if the screen's animate is set, and any other value turns
        // it off; for example, animate="true" with the field false gives false.
        if (fast->has("animate")) animateFirst = fast->att("animate") == "true" && animate;
        // A document naming this very app is passed over, so the app never shows a sticker for
        // itself; the built-in sticker shows instead.
        if (fast->att("name") != appSettings->appName) {
            const std::string image = fast->att("image");
            if (isWebAddress(image)) {
                imageLoader = kit::make<kit::Loader>();
                imageLoader->load(kit::URLRequest(image));
                const auto& info = imageLoader->contentLoaderInfo();
                info->addEventListener(kit::Event::COMPLETE, this, &HomeScreen::completeListener);
                info->addEventListener(kit::Event::IO_ERROR, this, &HomeScreen::imageErrorListener);
                // Returning here keeps the sticker off the screen until completeListener or
                // imageErrorListener decides which picture it shows.
                return;
            }
            kit::trace("The promotion sticker's image is not an http or https address");
        }
    }
    addCrossPromoButt(animate);
}

void HomeScreen::onError(kit::Event&) {
    stopHearingDocument();
    // The document could not be fetched, so the built-in sticker shows, following the screen's
    // animate field.
    addCrossPromoButt(animate);
}

void HomeScreen::completeListener(kit::Event& event) {
    stopHearingImage();
    auto* info = event.targetAs<kit::LoaderInfo>();
    // With no content the picture is null, and the built-in sticker shows unchanged.
    const auto picture = info && info->content() ? info->content()->bitmapData() : nullptr;
    if (crossPromoBmp && picture) {
        // The downloaded sticker takes the built-in one's place: one larger than that box is
        // shrunk into it (keeping its proportions), so that no picture can cover the screen.
        double boxWidth = kStickerBox;
        double boxHeight = kStickerBox;
        // The box is the built-in picture's size while its pixels remain, and otherwise a
        // kStickerBox square.
        if (const auto& builtIn = crossPromoBmp->bitmapData(); builtIn && builtIn->hasPixels()) {
            boxWidth = builtIn->width();
            boxHeight = builtIn->height();
        }
        // The scale never exceeds 1, so small pictures keep their size; a 304x200 picture in a
        // 152x152 box gets min(1, 0.5, 0.76) = 0.5 and shows at 152x100.
        const double scale =
            std::min({1.0, boxWidth / picture->width(), boxHeight / picture->height()});
        // The built-in copy is private, so its pixels are disposed before the bitmap takes the
        // downloaded picture.
        if (crossPromoBmp->bitmapData()) crossPromoBmp->bitmapData()->dispose();
        crossPromoBmp->setBitmapData(picture);
        crossPromoBmp->setScaleX(scale);
        crossPromoBmp->setScaleY(scale);
        // Only a downloaded sticker follows the document's animate attribute through animateFirst;
        // every fallback uses animate.
        addCrossPromoButt(animateFirst);
    } else {
        addCrossPromoButt(animate);
    }
}

void HomeScreen::imageErrorListener(kit::Event&) {
    stopHearingImage();
    addCrossPromoButt(animate);
}

void HomeScreen::removeHome() {
    if (homeBackground) {
        // The background's own destroy runs before it is detached, so it lets go of what it holds.
        homeBackground->destroy();
        removeChild(homeBackground);
    }
    release(*this, crossPromoBmp, crossPromoButt);
    if (crossPromoButt) {
        crossPromoButt->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this,
                                            &HomeScreen::showMoreApps);
    }
    // Each release is followed by removing the matching press listener, which reads the sprite
    // field that release leaves in place.
    release(*this, mainLogoBmp, mainLogo);
    release(*this, appLogoBmp, appLogo);
    release(*this, facebookIconBmp, facebookIcon);
    if (facebookIcon) {
        facebookIcon->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this,
                                          &HomeScreen::openFacebook);
    }
    release(*this, twitterIconBmp, twitterIcon);
    if (twitterIcon) {
        twitterIcon->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this,
                                         &HomeScreen::openTwitter);
    }
    release(*this, websiteIconBmp, websiteIcon);
    if (websiteIcon) {
        websiteIcon->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this,
                                         &HomeScreen::openWebsite);
    }
    // Listeners come off before the downloads are closed.
    stopHearingDocument();
    stopHearingImage();
    // The downloads of a screen that has gone are dropped, not left to finish (or fail) unheard.
    if (loader) loader->close();
    if (imageLoader) imageLoader->close();
    if (mainMenu) removeChild(mainMenu);
}

void HomeScreen::startGame(kit::Event&) {
    // Turns the menu's START_GAME_EVENT into the app-wide START_GAME event, dispatched from the
    // screen, so the owner listens on the screen only.
    Corvane_Event event(AppEventType::START_GAME, {});
    dispatchEvent(event);
}

void HomeScreen::showMoreApps(kit::MouseEvent&) {
    // The sticker press becomes SHOW_MORE_APPS on the screen.
    Corvane_Event event(AppEventType::SHOW_MORE_APPS, {});
    dispatchEvent(event);
}

void HomeScreen::openFacebook(kit::MouseEvent&) {
    openUrl(ShellSettings::FACEBOOK_LINK);
}

void HomeScreen::openTwitter(kit::MouseEvent&) {
    openUrl(ShellSettings::TWITTER_LINK);
}

void HomeScreen::openWebsite(kit::MouseEvent&) {
    openUrl(ShellSettings::WEBSITE_LINK);
}

void HomeScreen::openUrl(const std::string& url) {
    try {
        // "_blank" asks for the page in a new window rather than in place of the app.
        kit::Lib::getURL(url, "_blank");
    } catch (const kit::Error&) {
        // The kit has written why; the screen stays as it was.
    }
}

}  // namespace wavelorn
