#pragma once
#include <memory>
#include <vector>

#include "foundation/AppSettings.h"
#include "kit/display/Bitmap.h"
#include "kit/display/Sprite.h"
#include "kit/events/Event.h"
#include "kit/events/PointerEvents.h"
#include "kit/net/Loader.h"
#include "kit/net/URLLoader.h"
#include "kit/xml/Element.h"
#include "shell/BitmapContainer.h"
#include "shell/PromoAppEntry.h"
#include "shell/ThrowScroller.h"

namespace wavelorn {

// The maker's other apps as a scrolling grid of icons whose taps open their store pages. The
// list is downloaded on every show, one icon per app, and the grid is laid out once every
// icon is settled (one larger than the grid's 200-pixel cell shrunk into it, keeping its
// proportions); a loading picture shows until then, a no-connection picture when the list
// cannot be had. A footer with the back button runs along the bottom; a downloaded footer
// replaces the built-in one when it arrives. Leaving is asked for with "exitPromoScreen".
class PromoScreen : public kit::Sprite {
  public:
    // The most entries of a list that are read; the rest are left out. At three 200-pixel
    // icons a row a screen shows some eight apps, so thirty fill about four screens: several
    // times the maker's list, and few enough that a hostile list cannot start thousands of
    // downloads (each icon is held to the kit's download caps, and one larger than 200 pixels
    // is shrunk to that size as it arrives).
    static constexpr int MAX_APPS = 30;

    PromoScreen();

    virtual double abs(double value);
    virtual void onMouseMove(kit::MouseEvent& event);
    virtual void onMouseUp(kit::MouseEvent& event);
    virtual void onMouseDown(kit::MouseEvent& event);
    virtual void playButtonSound();
    virtual void buttMouseDown(kit::MouseEvent& event);
    virtual void openStoreLink(kit::MouseEvent& event);
    virtual void backToHome(kit::MouseEvent& event);
    virtual void draw();
    virtual void completeListener(kit::Event& event);
    virtual void appDataLoaded(kit::Event& event);
    virtual void footerImageCompleteListener(kit::Event& event);
    virtual void onError(kit::Event& event);
    virtual void construct();
    virtual void onRemoved(kit::Event& event);
    virtual void onAdded(kit::Event& event);
    virtual void initListeners();
    // An icon that cannot be had counts as settled; the grid is drawn without it.
    virtual void iconErrorListener(kit::Event& event);
    // Any press on the screen, on the grid or off it, begins a new gesture.
    virtual void this_onMouseDown(kit::MouseEvent& event);

    std::shared_ptr<kit::URLLoader> loader;
    std::shared_ptr<kit::Loader> footerImageLoader;
    std::shared_ptr<kit::Bitmap> backButtBmp;
    std::shared_ptr<kit::Sprite> backButt;
    std::shared_ptr<BitmapContainer> background;
    std::shared_ptr<kit::Bitmap> loadingBmp;
    std::shared_ptr<kit::Sprite> loading;
    std::shared_ptr<kit::Bitmap> noInternetBmp;
    std::shared_ptr<kit::Sprite> noInternet;
    AppSettings* appSettings = nullptr;
    // The gesture moved too far to count as a tap.
    bool disableLinks = false;
    // The pointer's y at the last press on the grid.
    double hitPointY = 0;
    std::shared_ptr<kit::Bitmap> footerBmp;
    std::shared_ptr<kit::Shape> scrollBG;
    std::shared_ptr<ThrowScroller> scrollContainer;
    std::vector<PromoAppEntry> appsArray;
    int numAppsLoaded = 0;
    int numApps = 0;

  private:
    void showNoConnection();
    void stopHearingList();
    void stopHearingIcon(kit::EventDispatcher& info);
    void readApp(const kit::xml::Element& app);
};

}  // namespace wavelorn
