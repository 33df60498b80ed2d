#pragma once
#include <string>

namespace nettest {

// Encoded pictures of a plain colour, as a server would send them.
std::string pngBytes(int width, int height);
std::string jpegBytes(int width, int height);

}  // namespace nettest
