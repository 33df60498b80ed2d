#pragma once
// Writes finished assets under the output folder by their ids and remembers what was written,
// with a small copy of every picture for the contact sheet.

#include "tools/assetgen/Surface.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace assetgen {

struct Thumbnail {
    std::string id;
    SurfacePtr picture;
    int width = 0, height = 0;  // of the full asset
};

class AssetWriter {
  public:
    explicit AssetWriter(std::filesystem::path root) : root_(std::move(root)) {}

    // ".jpg" ids become JPEG files, everything else PNG; preview, when given, stands for the
    // picture on the contact sheet (a sprite sheet shows its first frame).
    void image(const std::string& id, cairo_surface_t* picture, cairo_surface_t* preview = nullptr);
    void text(const std::string& id, const std::string& content);

    // Marks the run as failed for a fault found outside the writer.
    void fail() { failed_ = true; }
    bool failed() const { return failed_; }
    const std::set<std::string>& written() const { return written_; }
    const std::vector<Thumbnail>& thumbnails() const { return thumbnails_; }
    const std::filesystem::path& root() const { return root_; }

  private:
    void record(const std::string& id, bool ok);

    std::filesystem::path root_;
    std::set<std::string> written_;
    std::vector<Thumbnail> thumbnails_;
    bool failed_ = false;
};

// One list per family of pictures, each in its own file.
void writeCreatures(AssetWriter& out);
void writeBackgrounds(AssetWriter& out);
void writeInterface(AssetWriter& out);
void writeSplash(AssetWriter& out);

// Every picture on one page, labelled with its id.
SurfacePtr makeContactSheet(const std::vector<Thumbnail>& thumbnails);

}  // namespace assetgen
