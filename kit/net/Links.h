#pragma once
#include <functional>
#include <string>

namespace kit {

// Opens a web page through the desktop's URL opener (never a shell, see DesktopOpener.h). Only
// well-formed http and https addresses are accepted, the scheme in any case. Throws kit::Error,
// after one trace line, when the address is refused or the opener cannot be started. The call
// does not wait for the opener; one that starts and then fails writes one trace line when it
// ends (collected by the frame loop).
void openWebLink(const std::string& url);

// The platform service bridge. Of the application manager's services the desktop offers only
// "open", at "palm://com.palm.applicationManager/open" (or the luna:// form), with the
// parameter text {"target": <link as a JSON string>} and nothing else; the link opens as by
// openWebLink. Anything else is refused with one trace line and false; nothing is thrown.
bool PDLServiceCall(const std::string& address, const std::string& parameters);

// The text as a JSON string literal, quotes included, for building service parameters.
// Bytes that are not UTF-8 become U+FFFD.
std::string jsonQuote(const std::string& text);

// Replaces the desktop's URL opener, for tests; an empty function restores it. The opener
// returns false when it fails.
using UrlOpener = std::function<bool(const std::string& url)>;
void setUrlOpenerForTesting(UrlOpener opener);

}  // namespace kit
