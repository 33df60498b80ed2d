#pragma once
#include <memory>

#include "kit/display/Bitmap.h"
#include "kit/display/DisplayObjectContainer.h"
#include "kit/net/LoaderInfo.h"
#include "kit/net/Transfers.h"
#include "kit/net/URLRequest.h"

namespace kit {

namespace image {
class Decoded;
}

// Downloads a PNG or JPEG picture and shows it: the decoded Bitmap becomes this container's
// child, so the loader's bounds are the picture's. The outcome is raised on
// `contentLoaderInfo()`, always on a later frame than `load`; a body that does not decode
// cleanly, or exceeds the image limits of the download limits, is an "ioError". Pictures are
// decoded away from the frame thread, within the download limits' decoding budget.
//
// As with URLLoader, the kit holds the loader while its download is under way.
class Loader : public DisplayObjectContainer {
  public:
    Loader();
    ~Loader() override;
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    // A load while another is under way replaces it; the earlier outcome is never reported.
    // The picture shown stays until a new one has arrived.
    void load(const URLRequest& request);

    // Drops the download under way, if any: its outcome is never reported, the picture shown
    // stays, and the kit lets go of the loader.
    void close();

    const std::shared_ptr<Bitmap>& content() const { return info_->content(); }
    const std::shared_ptr<LoaderInfo>& contentLoaderInfo() const { return info_; }
    bool loading() const { return transfer_ != nullptr; }

  private:
    void finished(net::TransferResult& result, const std::string& url, image::Decoded& decoded);
    void fail(const std::string& why);

    std::shared_ptr<LoaderInfo> info_;
    net::TransferHandle transfer_;
};

}  // namespace kit
