#pragma once
#include <string>

namespace wavelorn::ShellSettings {

// Where the promotion features fetch their documents and pictures: the maker's data server.
// Empty in the shipped build, so the app makes no network request at all; the home screen
// then shows its built-in sticker and the cross-promotion screen its no-connection picture.
inline constexpr const char* DATA_SERVER = "";
// Set at run time, this variable takes the place of DATA_SERVER (for example
// "http://127.0.0.1:8765" to try the samples that scripts/serve-promo-samples.sh serves).
inline constexpr const char* DATA_SERVER_VARIABLE = "WAVELORN_DATA_SERVER";

// Documents and pictures under the data server.
inline constexpr const char* STICKER_DOCUMENT_PATH = "pictaro/promoButtData.xml";
inline constexpr const char* APP_LIST_PATH = "pictaro/appData.xml";
inline constexpr const char* FOOTER_IMAGE_PATH = "pictaro/images/CrossPromo_Footer.jpg";

// The home screen's three link icons.
inline constexpr const char* FACEBOOK_LINK = "https://social.example.org/wavelorn";
inline constexpr const char* TWITTER_LINK = "https://microblog.example.org/wavelorn";
inline constexpr const char* WEBSITE_LINK = "https://www.example.org/wavelorn";
// The product's page on the maker's web site: a promoted app whose link is this page opens
// in the browser instead of the platform's application manager.
inline constexpr const char* PRODUCT_PAGE = "https://www.example.org/pictaro";

// The service that opens store pages on the device.
inline constexpr const char* APPLICATION_MANAGER_OPEN = "palm://com.palm.applicationManager/open";

// The data server in use: the variable when it is set and not empty, DATA_SERVER otherwise.
// An address that is not http or https counts as none (with one trace line).
std::string dataServer();

// The full address of a path under a data server given by dataServer(); empty when there is
// no data server.
std::string dataAddress(const std::string& server, const std::string& path);

}  // namespace wavelorn::ShellSettings
