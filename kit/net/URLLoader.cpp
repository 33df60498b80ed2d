#include "kit/net/URLLoader.h"

#include "kit/net/DownloadLimits.h"
#include "kit/net/IOErrorEvent.h"

namespace kit {

URLLoader::~URLLoader() {
    net::cancelTransfer(transfer_);
}

void URLLoader::load(const URLRequest& request) {
    // Held for the transfer's time; without a shared owner the destructor cancels instead.
    auto keepAlive = self<URLLoader>();
    auto previous = std::move(transfer_);
    transfer_ =
        net::startTransfer(request.url, downloadLimits().maxTextBytes,
                           [this, keepAlive](net::TransferResult& result) { finished(result); });
    net::cancelTransfer(previous);
}

void URLLoader::close() {
    // Moved out first: cancelling releases the transfer's hold on this loader.
    auto transfer = std::move(transfer_);
    net::cancelTransfer(transfer);
}

void URLLoader::finished(net::TransferResult& result) {
    transfer_ = nullptr;
    if (!result.ok) {
        IOErrorEvent e(result.error);
        dispatchEvent(e);
        return;
    }
    data_ = std::move(result.body);
    Event e(Event::COMPLETE);
    dispatchEvent(e);
}

}  // namespace kit
