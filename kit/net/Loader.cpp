#include "kit/net/Loader.h"

#include "kit/base/Trace.h"
#include "kit/display/ImageDecoder.h"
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
    const DownloadLimits& limits = downloadLimits();
    const ImageLimits imageLimits{limits.maxImageWidth, limits.maxImageHeight,
                                  limits.maxImageBytes};
    const size_t budget = limits.maxDecodingBytes;
    // Filled on a worker thread, read on the frame thread once the transfer reports.
    auto picture = std::make_shared<image::Decoded>();
    transfer_ = net::startTransfer(
        request.url, limits.maxImageBytes,
        [this, keepAlive, url = request.url, picture](net::TransferResult& r) {
            finished(r, url, *picture);
        },
        [picture, imageLimits, budget](net::TransferResult& r, std::stop_token stop) {
            const image::BudgetClaim claim{image::DecodeBudget::shared(), budget, stop};
            *picture = image::decode(reinterpret_cast<const uint8_t*>(r.body.data()), r.body.size(),
                                     imageLimits, &claim);
            // The compressed bytes are not needed once decoded. Swapped out, not assigned an empty
            // string, which would keep the buffer until the frame thread drops the transfer.
            std::string().swap(r.body);
        });
    net::cancelTransfer(previous);
}

void Loader::close() {
    // Moved out first: cancelling releases the transfer's hold on this loader.
    auto transfer = std::move(transfer_);
    net::cancelTransfer(transfer);
}

void Loader::finished(net::TransferResult& result, const std::string& url,
                      image::Decoded& decoded) {
    transfer_ = nullptr;
    if (!result.ok) return fail(result.error);

    auto pixels = BitmapData::adopt(std::move(decoded));
    if (!pixels) {
        trace("downloaded image cannot be decoded (or is too large): " + url + ": " +
              decoded.error());
        return fail("undecodable image: " + decoded.error());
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
