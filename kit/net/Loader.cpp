#include "kit/net/Loader.h"

#include "kit/base/Trace.h"
#include "kit/net/DownloadLimits.h"
#include "kit/net/IOErrorEvent.h"

namespace kit {

Loader::Loader() : info_(std::make_shared<LoaderInfo>()) {
    info_->loader_ = this;
}

Loader::~Loader() {
    info_->loader_ = nullptr;
    net::cancelTransfer(transfer_);
}

void Loader::load(const URLRequest& request) {
    // Held for the transfer's time; without a shared owner the destructor cancels instead.
    auto keepAlive = self<Loader>();
    auto previous = std::move(transfer_);
    transfer_ = net::startTransfer(
        request.url, downloadLimits().maxImageBytes,
        [this, keepAlive, url = request.url](net::TransferResult& r) { finished(r, url); });
    net::cancelTransfer(previous);
}

void Loader::finished(net::TransferResult& result, const std::string& url) {
    transfer_ = nullptr;
    if (!result.ok) return fail(result.error);

    const DownloadLimits& limits = downloadLimits();
    auto pixels =
        BitmapData::decode(reinterpret_cast<const uint8_t*>(result.body.data()), result.body.size(),
                           ImageLimits{limits.maxImageWidth, limits.maxImageHeight});
    // The compressed bytes are not needed once decoded.
    result.body = std::string();
    if (!pixels) {
        trace("downloaded image cannot be decoded (or is too large): " + url);
        return fail("undecodable image");
    }

    auto picture = std::make_shared<Bitmap>(std::move(pixels));
    if (info_->content_) removeChild(info_->content_);
    info_->content_ = picture;
    addChild(picture);
    Event e(Event::COMPLETE);
    // The info object is held here: a listener may drop the loader that owns it.
    auto info = info_;
    info->dispatchEvent(e);
}

void Loader::fail(const std::string& why) {
    IOErrorEvent e(why);
    auto info = info_;
    info->dispatchEvent(e);
}

}  // namespace kit
