#include "kit/net/Transfers.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "kit/base/Trace.h"
#include "kit/net/CurlLibrary.h"
#include "kit/net/DownloadLimits.h"
#include "kit/stage/FrameLoop.h"

namespace kit {

namespace {
DownloadLimits currentLimits;
}  // namespace

const DownloadLimits& downloadLimits() {
    return currentLimits;
}
void setDownloadLimits(const DownloadLimits& limits) {
    currentLimits = limits;
}

namespace net {

class Transfer {
  public:
    const CurlLibrary* curl = nullptr;
    CURL* easy = nullptr;
    std::string url;
    size_t maxBody = 0;
    std::string body;
    bool bodyReserved = false;
    bool bodyTooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
    uint64_t startedInFrame = 0;
    TransferDone done;
    TransferResult result;
    bool cancelled = false;
};

namespace {

constexpr size_t kUnknownLengthReserve = 64 * 1024;

// Set once the pool is gone at process exit, so that a loader destroyed later is harmless.
bool poolGone = false;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Only an absolute http or https address is accepted; libcurl would otherwise guess a
// scheme for a bare host name.
bool isWebAddress(const CurlLibrary& curl, const std::string& url, std::string& why) {
    CURLU* parsed = curl.url();
    if (!parsed) {
        why = "out of memory";
        return false;
    }
    bool ok = false;
    if (curl.url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        why = "malformed address";
    } else {
        char* scheme = nullptr;
        if (curl.url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme) {
            ok = std::strcmp(scheme, "http") == 0 || std::strcmp(scheme, "https") == 0;
            if (!ok) why = std::string("scheme \"") + scheme + "\" is not http or https";
        } else {
            why = "no scheme";
        }
        curl.free(scheme);
    }
    curl.url_cleanup(parsed);
    return ok;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t length = size * count;
    // A status line opens a new response (after a redirect): its body starts afresh.
    if (startsWithNoCase(std::string_view(data, length), "http/")) {
        t->body.clear();
        t->bodyReserved = false;
    }
    return length;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const CurlLibrary& curl = *t->curl;
    const size_t length = size * count;
    if (!t->bodyReserved) {
        t->bodyReserved = true;
        curl_off_t announced = -1;
        curl.easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        const size_t want = announced > 0 ? size_t(announced) : kUnknownLengthReserve;
        t->body.reserve(std::min(want, t->maxBody));
    }
    if (length > t->maxBody - t->body.size()) {
        t->bodyTooLarge = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, length);
    return length;
}

class TransferPool {
  public:
    static TransferPool& instance() {
        static TransferPool pool;
        return pool;
    }

    TransferPool() {
        auto& loop = FrameLoop::instance();
        loop.addStep(FramePhase::Loads, [this](int64_t) { poll(); });
        loop.addResetHook([this] { cancelAll(); });
    }

    ~TransferPool() {
        poolGone = true;
        cancelAll();
        if (!curl_) return;
        if (multi_) curl_->multi_cleanup(multi_);
        curl_->global_cleanup();
    }

    TransferHandle start(const std::string& url, size_t maxBody, TransferDone done) {
        auto t = std::make_shared<Transfer>();
        t->url = url;
        t->maxBody = maxBody;
        t->done = std::move(done);
        t->startedInFrame = FrameLoop::instance().frameCount();

        if (!loadCurl()) return failed(t, "the download library cannot be loaded");
        t->curl = curl_;
        std::string why;
        if (!isWebAddress(*curl_, url, why)) return failed(t, why);
        if (!multi_ || !(t->easy = curl_->easy_init())) return failed(t, "cannot start a transfer");
        if (!configure(*t)) {
            release(*t);
            return failed(t, "cannot set up the transfer");
        }
        if (curl_->multi_add_handle(multi_, t->easy) != CURLM_OK) {
            release(*t);
            return failed(t, "cannot start a transfer");
        }
        active_.push_back(t);
        return t;
    }

    // By value: the handle may be an element of the lists it is erased from.
    void cancel(TransferHandle t) {
        if (!t || t->cancelled) return;
        t->cancelled = true;
        if (t->easy) {
            curl_->multi_remove_handle(multi_, t->easy);
            release(*t);
        }
        std::erase(active_, t);
        std::erase(finished_, t);
        // Released last: it may hold the transfer's owner, whose destructor may come back here.
        auto done = std::move(t->done);
        t->done = nullptr;
    }

    void cancelAll() {
        auto all = active_;
        all.insert(all.end(), finished_.begin(), finished_.end());
        for (auto& t : all) cancel(t);
    }

    size_t pending() const { return active_.size() + finished_.size(); }

  private:
    // Opens libcurl and its shared state on the first download.
    bool loadCurl() {
        if (curl_) return true;
        if (curlTried_) return false;
        curlTried_ = true;
        const CurlLibrary* curl = curlLibrary();
        if (!curl) return false;
        curl->global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl->multi_init();
        curl_ = curl;
        return true;
    }

    bool configure(Transfer& t) {
        const DownloadLimits& limits = downloadLimits();
        CURL* e = t.easy;
        bool ok = true;
        auto set = [&](CURLoption option, auto value) {
            ok = ok && curl_->easy_setopt(e, option, value) == CURLE_OK;
        };
        set(CURLOPT_URL, t.url.c_str());
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, limits.maxRedirects);
        set(CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
        set(CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
        set(CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.maxBody));
        set(CURLOPT_FAILONERROR, 1L);
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_USERAGENT, "Wavelorn");
        set(CURLOPT_ERRORBUFFER, t.errorText);
        set(CURLOPT_HEADERFUNCTION, &onHeader);
        set(CURLOPT_HEADERDATA, static_cast<void*>(&t));
        set(CURLOPT_WRITEFUNCTION, &onBody);
        set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
        return ok;
    }

    static void release(Transfer& t) {
        t.curl->easy_cleanup(t.easy);
        t.easy = nullptr;
    }

    TransferHandle failed(const TransferHandle& t, const std::string& why) {
        t->result.ok = false;
        t->result.error = why;
        finished_.push_back(t);
        return t;
    }

    void finish(TransferHandle t, CURLcode code) {
        TransferResult& r = t->result;
        curl_->easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
        if (t->bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = "body larger than " + std::to_string(t->maxBody) + " bytes";
        } else if (code == CURLE_HTTP_RETURNED_ERROR || r.status >= 400) {
            r.error = "HTTP status " + std::to_string(r.status);
        } else if (code != CURLE_OK) {
            r.error = t->errorText[0] ? t->errorText : curl_->easy_strerror(code);
        } else {
            r.ok = true;
            r.body = std::move(t->body);
        }
        t->body = std::string();
        curl_->multi_remove_handle(multi_, t->easy);
        release(*t);
        std::erase(active_, t);
        finished_.push_back(t);
    }

    void poll() {
        if (!active_.empty()) {
            int running = 0;
            curl_->multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* m = curl_->multi_info_read(multi_, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                auto it = std::find_if(active_.begin(), active_.end(),
                                       [m](const auto& t) { return t->easy == m->easy_handle; });
                if (it != active_.end()) finish(*it, m->data.result);
            }
        }
        deliver();
    }

    // Reports what finished, but never on the frame in which the transfer was started: the
    // caller registers its listeners after starting.
    void deliver() {
        const uint64_t frame = FrameLoop::instance().frameCount();
        std::vector<TransferHandle> due;
        std::erase_if(finished_, [&](const TransferHandle& t) {
            if (t->startedInFrame >= frame) return false;
            due.push_back(t);
            return true;
        });
        for (auto& t : due) {
            if (t->cancelled) continue;
            t->cancelled = true;  // reported: later cancels have nothing to do
            if (!t->result.ok) trace("download failed: " + t->url + ": " + t->result.error);
            auto done = std::move(t->done);
            t->done = nullptr;
            if (done) done(t->result);
        }
    }

    const CurlLibrary* curl_ = nullptr;
    bool curlTried_ = false;
    CURLM* multi_ = nullptr;
    std::vector<TransferHandle> active_;
    std::vector<TransferHandle> finished_;
};

}  // namespace

TransferHandle startTransfer(const std::string& url, size_t maxBody, TransferDone done) {
    return TransferPool::instance().start(url, maxBody, std::move(done));
}

void cancelTransfer(const TransferHandle& transfer) {
    if (!poolGone) TransferPool::instance().cancel(transfer);
}

void cancelAllTransfers() {
    if (!poolGone) TransferPool::instance().cancelAll();
}

size_t transfersPending() {
    return poolGone ? 0 : TransferPool::instance().pending();
}

}  // namespace net
}  // namespace kit
