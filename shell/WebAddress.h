#pragma once
#include <string>

namespace wavelorn {

// Whether an address taken from a downloaded document may be fetched or opened: an absolute
// http or https address (the scheme in any case) with a host.
bool isWebAddress(const std::string& address);

}  // namespace wavelorn
