#pragma once
#include <stdexcept>
#include <string>

namespace kit::xml {

// Raised for malformed documents and for reads the document cannot answer (a missing attribute,
// element or data). what() is the exact message callers report, e.g.
// "frame is missing attribute name".
class XmlError : public std::runtime_error {
  public:
    explicit XmlError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kit::xml
