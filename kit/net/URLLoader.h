#pragma once
#include <string>

#include "kit/events/EventDispatcher.h"
#include "kit/net/Transfers.h"
#include "kit/net/URLRequest.h"

namespace kit {

// Downloads a text document. Raises "complete" (then `data` holds the body) or "ioError"
// (an IOErrorEvent), with the loader as the target, always on a later frame than `load`:
// listeners registered right after `load` hear every outcome.
//
// The kit holds a loader while its download is under way, so a caller may let go of it; the
// outcome then goes to whichever listeners are left, possibly none. Bodies over the text cap
// of the download limits fail, as do HTTP statuses of 400 and above.
class URLLoader : public EventDispatcher {
  public:
    URLLoader() = default;
    ~URLLoader() override;
    URLLoader(const URLLoader&) = delete;
    URLLoader& operator=(const URLLoader&) = delete;

    // A load while another is under way replaces it; the earlier outcome is never reported.
    void load(const URLRequest& request);

    // Drops the download under way, if any: its outcome is never reported, and the kit lets
    // go of the loader. For an owner that has lost interest (a screen that has gone).
    void close();

    // The body of the last completed download, as UTF-8 text.
    const std::string& data() const { return data_; }
    bool loading() const { return transfer_ != nullptr; }

  private:
    void finished(net::TransferResult& result);

    std::string data_;
    net::TransferHandle transfer_;
};

}  // namespace kit
