#pragma once
#include <string>

namespace wavelorn {

// A font file known to the asset lookup. The shipped assets hold no fonts, so nothing builds
// one today; the type keeps the lookup's font getter honest.
class Font {
  public:
    explicit Font(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace wavelorn
