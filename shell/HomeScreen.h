#pragma once
#include <memory>
#include <optional>
#include <string>

#include "foundation/AppSettings.h"
#include "kit/display/Bitmap.h"
#include "kit/display/Sprite.h"
#include "kit/events/Event.h"
#include "kit/events/PointerEvents.h"
#include "kit/net/Loader.h"
#include "kit/net/URLLoader.h"
#include "kit/xml/Element.h"
#include "scene/GenericBackground.h"
#include "shell/Menu.h"

namespace wavelorn {

// The first screen after the splash: backdrop, logo, title, three link icons, the play
// button and the promotion sticker. It builds its children whenever it is added to the stage
// (dropping them in when `animate` is set) and releases them whenever it is removed. It asks
// for other screens by dispatching "startGame" and "showMoreApps" on itself.
class HomeScreen : public kit::Sprite {
  public:
    static constexpr const char* START_GAME_EVENT = "Start Game";

    HomeScreen();

    // Opens a web page; an opening that the platform refuses leaves the screen as it was.
    virtual void openUrl(const std::string& url);
    virtual void openWebsite(kit::MouseEvent& event);
    virtual void openTwitter(kit::MouseEvent& event);
    virtual void openFacebook(kit::MouseEvent& event);
    virtual void removeHome();
    virtual void showMoreApps(kit::MouseEvent& event);
    virtual void startGame(kit::Event& event);
    // Puts the sticker on the screen, dropping in from above when `dropIn` is set.
    virtual void addCrossPromoButt(bool dropIn);
    virtual void onError(kit::Event& event);
    virtual void completeListener(kit::Event& event);
    virtual void promoDataLoaded(kit::Event& event);
    virtual void construct(bool withAnimation = false);
    virtual void onRemoved(kit::Event& event);
    virtual void onAdded(kit::Event& event);
    virtual void initListeners();
    // The downloaded sticker image failed: the built-in sticker shows instead.
    virtual void imageErrorListener(kit::Event& event);

    // Play the entrance animation on the next build.
    bool animate = false;
    std::shared_ptr<kit::Loader> imageLoader;
    std::shared_ptr<kit::URLLoader> loader;
    // Whether a downloaded sticker drops in; kept from the last sticker document that said.
    bool animateFirst = true;
    AppSettings* appSettings = nullptr;
    std::shared_ptr<kit::Bitmap> websiteIconBmp;
    std::shared_ptr<kit::Sprite> websiteIcon;
    std::shared_ptr<kit::Bitmap> twitterIconBmp;
    std::shared_ptr<kit::Sprite> twitterIcon;
    std::shared_ptr<kit::Bitmap> facebookIconBmp;
    std::shared_ptr<kit::Sprite> facebookIcon;
    std::shared_ptr<kit::Bitmap> appLogoBmp;
    std::shared_ptr<kit::Sprite> appLogo;
    std::shared_ptr<kit::Bitmap> mainLogoBmp;
    std::shared_ptr<kit::Sprite> mainLogo;
    std::shared_ptr<kit::Bitmap> crossPromoBmp;
    std::shared_ptr<kit::Sprite> crossPromoButt;
    // The root of the last sticker document.
    std::optional<kit::xml::Element> fast;
    std::shared_ptr<GenericBackground> homeBackground;
    std::shared_ptr<Menu> mainMenu;

  private:
    void stopHearingDocument();
    void stopHearingImage();
    double stageWidth() const;
};

}  // namespace wavelorn
