// Lib lives in the stage layer, which knows nothing of links; its getURL is defined here.
#include "kit/net/Links.h"
#include "kit/stage/Lib.h"

namespace kit {

void Lib::getURL(const std::string& url, const std::string& /*target*/) { openWebLink(url); }

}  // namespace kit
