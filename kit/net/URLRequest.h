#pragma once
#include <string>

namespace kit {

// The address of a download. Only http and https addresses are fetched.
class URLRequest {
  public:
    URLRequest() = default;
    explicit URLRequest(std::string address) : url(std::move(address)) {}

    std::string url;
};

}  // namespace kit
