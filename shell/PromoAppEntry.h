#pragma once
#include <memory>
#include <string>

#include "kit/net/Loader.h"

namespace wavelorn {

// One promoted app of the downloaded list.
struct PromoAppEntry {
    // Loads and then shows the app's icon.
    std::shared_ptr<kit::Loader> loader;
    // Stored, not used.
    std::string appStoreLink_ios;
    // The link that a tap on the icon opens.
    std::string appStoreLink_webos;
    // Stored, not used.
    std::string appStoreLink_android;
    // "Live" for an app that can be opened.
    std::string status;
    std::string name;
};

}  // namespace wavelorn
