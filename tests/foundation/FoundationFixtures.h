#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include "support/PatchedPng.h"

namespace foundationtest {

// Collects trace lines while it lives.
class TraceCapture {
  public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
};

// A fresh asset folder in the temp folder that the asset lookup reads from while it lives.
// The lookup's tables and image cache start empty and are forgotten afterwards.
class AssetFolder {
  public:
    AssetFolder();
    ~AssetFolder();
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    std::string path(const std::string& id) const { return (root_ / id).string(); }
    const std::filesystem::path& root() const { return root_; }

    // Each rectangle is painted in one colour (ARGB, not premultiplied) on a transparent
    // picture of the given size, written as a PNG under the id.
    using Patch = testsupport::Patch;
    void writePng(const std::string& id, int width, int height, const std::vector<Patch>& patches);
    // A 16-bit mono PCM tone of the given length.
    void writeWav(const std::string& id, int milliseconds);
    void writeText(const std::string& id, const std::string& content);
    void remove(const std::string& id);

  private:
    std::filesystem::path root_;
};

}  // namespace foundationtest
