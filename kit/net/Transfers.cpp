#include "kit/net/Transfers.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "kit/base/FrameLoop.h"
#include "kit/base/Trace.h"
#include "kit/base/WorkQueue.h"
#include "kit/net/CurlLibrary.h"
#include "kit/net/DownloadLimits.h"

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

// One transfer passes through three threads: the frame thread starts it and hears its outcome,
// the network thread runs it, and a worker prepares its body when asked to. Each part below
// belongs to one thread at a time; the pool's queues, under its lock, hand it on.
class Transfer {
  public:
    // Set when it starts, then only read.
    std::string url;
    size_t maxBody = 0;
    DownloadLimits limits;
    uint64_t startedInFrame = 0;
    // Requested when it is cancelled; every thread may look.
    std::stop_source stop;

    // The frame thread's.
    TransferDone done;
    bool settled = false;  // reported or cancelled

    // The network thread's, then the worker's, then the frame thread's once finished.
    TransferPrepare prepare;
    CURL* easy = nullptr;
    std::string body;
    bool bodyReserved = false;
    bool bodyTooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
    TransferResult result;
};

namespace {

constexpr size_t kUnknownLengthReserve = 64 * 1024;

// Set once the pool exists (the first transfer), and once it is gone at process exit, so that
// frames without downloads never start libcurl and a loader destroyed late is harmless.
bool poolMade = false;
bool poolGone = false;

// libcurl, opened by the pool (the first transfer); null until then, and when it cannot be
// opened. Set before the network thread starts and never changed after.
const CurlLibrary* curlLib = nullptr;

// Decoding a large picture takes a while: a second worker keeps small ones moving meanwhile.
constexpr int kPrepareThreads = 2;

// How long the network thread sleeps when libcurl has no earlier wish; new and cancelled
// transfers wake it at once.
constexpr int kIdleWaitMs = 1000;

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
bool isWebAddress(const std::string& url, std::string& why) {
    CURLU* parsed = curlLib->url();
    if (!parsed) {
        why = "out of memory";
        return false;
    }
    bool ok = false;
    if (curlLib->url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        why = "malformed address";
    } else {
        char* scheme = nullptr;
        if (curlLib->url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme) {
            ok = std::strcmp(scheme, "http") == 0 || std::strcmp(scheme, "https") == 0;
            if (!ok) why = std::string("scheme \"") + scheme + "\" is not http or https";
        } else {
            why = "no scheme";
        }
        curlLib->free(scheme);
    }
    curlLib->url_cleanup(parsed);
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
    const size_t length = size * count;
    if (!t->bodyReserved) {
        t->bodyReserved = true;
        curl_off_t announced = -1;
        curlLib->easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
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
        poolMade = true;
        curlLib = curlLibrary();
        if (!curlLib) return;
        curlLib->global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curlLib->multi_init();
        if (multi_) network_ = std::thread([this] { runNetwork(); });
    }

    ~TransferPool() {
        poolGone = true;
        cancelAll();
        {
            std::lock_guard lock(mutex_);
            quitting_ = true;
        }
        if (network_.joinable()) {
            curlLib->multi_wakeup(multi_);
            network_.join();
        }
        workers_.reset();
        if (!curlLib) return;
        if (multi_) curlLib->multi_cleanup(multi_);
        curlLib->global_cleanup();
    }

    TransferHandle start(const std::string& url, size_t maxBody, TransferDone done,
                         TransferPrepare prepare) {
        auto t = std::make_shared<Transfer>();
        t->url = url;
        t->maxBody = maxBody;
        t->limits = downloadLimits();
        t->startedInFrame = FrameLoop::instance().frameCount();
        t->done = std::move(done);
        t->prepare = std::move(prepare);
        pending_.push_back(t);

        // Refused at once, so that the outcome comes on the very next frame.
        if (!curlLib) return failed(t, "the download library cannot be loaded");
        std::string why;
        if (!isWebAddress(url, why)) return failed(t, why);
        if (!multi_) return failed(t, "cannot start a transfer");
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(t);
        }
        curlLib->multi_wakeup(multi_);
        return t;
    }

    // By value: the handle may be an element of the lists it is erased from.
    void cancel(TransferHandle t) {
        if (!t || t->settled) return;
        t->settled = true;
        t->stop.request_stop();
        std::erase(pending_, t);
        {
            std::lock_guard lock(mutex_);
            std::erase(finished_, t);
        }
        if (multi_) curlLib->multi_wakeup(multi_);  // the network thread lets go of it
        // Released last: it may hold the transfer's owner, whose destructor may come back here.
        auto done = std::move(t->done);
        t->done = nullptr;
    }

    void cancelAll() {
        auto all = pending_;
        for (auto& t : all) cancel(t);
    }

    size_t pending() const { return pending_.size(); }

    // Reports what finished, but never on the frame in which the transfer was started: the
    // caller registers its listeners after starting. A listener may cancel the others, or
    // reset the frame loop: what it cancelled is not reported.
    void deliver() {
        const uint64_t frame = FrameLoop::instance().frameCount();
        std::vector<TransferHandle> due;
        {
            std::lock_guard lock(mutex_);
            std::erase_if(finished_, [&](const TransferHandle& t) {
                if (t->startedInFrame >= frame) return false;
                due.push_back(t);
                return true;
            });
        }
        for (auto& t : due) {
            if (t->settled) continue;
            t->settled = true;
            std::erase(pending_, t);
            if (!t->result.ok) trace("download failed: " + t->url + ": " + t->result.error);
            auto done = std::move(t->done);
            t->done = nullptr;
            if (done) done(t->result);
        }
    }

  private:
    TransferHandle failed(const TransferHandle& t, const std::string& why) {
        t->result.ok = false;
        t->result.error = why;
        t->prepare = nullptr;
        publish(t);
        return t;
    }

    // Hands a finished transfer to the frame thread, unless it was cancelled meanwhile.
    void publish(const TransferHandle& t) {
        std::lock_guard lock(mutex_);
        if (!t->stop.stop_requested()) finished_.push_back(t);
    }

    // The network thread: runs every transfer on one libcurl multi handle.
    void runNetwork() {
        std::vector<TransferHandle> active;
        while (true) {
            std::vector<TransferHandle> incoming;
            {
                std::lock_guard lock(mutex_);
                if (quitting_) break;
                incoming.swap(incoming_);
            }
            for (auto& t : incoming) {
                if (t->stop.stop_requested()) continue;
                if (std::string why = open(*t); !why.empty()) {
                    t->result.error = why;
                    publish(t);
                } else {
                    active.push_back(t);
                }
            }
            std::erase_if(active, [this](const TransferHandle& t) {
                if (!t->stop.stop_requested()) return false;
                close(*t);
                return true;
            });
            if (!active.empty()) {
                int running = 0;
                curlLib->multi_perform(multi_, &running);
                int left = 0;
                while (CURLMsg* m = curlLib->multi_info_read(multi_, &left)) {
                    if (m->msg != CURLMSG_DONE) continue;
                    auto it = std::find_if(active.begin(), active.end(), [m](const auto& t) {
                        return t->easy == m->easy_handle;
                    });
                    if (it == active.end()) continue;
                    TransferHandle t = *it;
                    active.erase(it);
                    finish(t, m->data.result);
                }
            }
            curlLib->multi_poll(multi_, nullptr, 0, kIdleWaitMs, nullptr);
        }
        for (auto& t : active) close(*t);
    }

    // Sets up and adds the transfer's handle; the reason when it cannot.
    std::string open(Transfer& t) {
        if (!(t.easy = curlLib->easy_init())) return "cannot start a transfer";
        if (!configure(t)) {
            close(t);
            return "cannot set up the transfer";
        }
        if (curlLib->multi_add_handle(multi_, t.easy) != CURLM_OK) {
            curlLib->easy_cleanup(t.easy);
            t.easy = nullptr;
            return "cannot start a transfer";
        }
        return {};
    }

    void close(Transfer& t) {
        if (!t.easy) return;
        curlLib->multi_remove_handle(multi_, t.easy);
        curlLib->easy_cleanup(t.easy);
        t.easy = nullptr;
    }

    bool configure(Transfer& t) {
        const DownloadLimits& limits = t.limits;
        CURL* e = t.easy;
        bool ok = true;
        auto set = [&](CURLoption option, auto value) {
            ok = ok && curlLib->easy_setopt(e, option, value) == CURLE_OK;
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

    // On the network thread: the transfer's outcome, then its preparation or its delivery.
    void finish(const TransferHandle& t, CURLcode code) {
        TransferResult& r = t->result;
        curlLib->easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
        if (t->bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = "body larger than " + std::to_string(t->maxBody) + " bytes";
        } else if (code == CURLE_HTTP_RETURNED_ERROR || r.status >= 400) {
            r.error = "HTTP status " + std::to_string(r.status);
        } else if (code != CURLE_OK) {
            r.error = t->errorText[0] ? t->errorText : curlLib->easy_strerror(code);
        } else {
            r.ok = true;
            r.body = std::move(t->body);
        }
        std::string().swap(t->body);  // a failed transfer's bytes go here, not on the frame thread
        close(*t);
        if (!r.ok || !t->prepare) {
            t->prepare = nullptr;
            publish(t);
            return;
        }
        workers_->post([this, t] {
            if (!t->stop.stop_requested()) t->prepare(t->result, t->stop.get_token());
            // Released here: what it holds (decoded pixels, say) goes with the transfer's
            // outcome from now on, or, when cancelled, right now.
            t->prepare = nullptr;
            publish(t);
        });
    }

    CURLM* multi_ = nullptr;
    // The frame thread's: every transfer started and not yet reported or cancelled.
    std::vector<TransferHandle> pending_;

    std::mutex mutex_;
    std::vector<TransferHandle> incoming_;  // for the network thread
    std::vector<TransferHandle> finished_;  // for the frame thread
    bool quitting_ = false;

    std::unique_ptr<WorkQueue> workers_ = std::make_unique<WorkQueue>(kPrepareThreads);
    std::thread network_;
};

}  // namespace

TransferHandle startTransfer(const std::string& url, size_t maxBody, TransferDone done,
                             TransferPrepare prepare) {
    return TransferPool::instance().start(url, maxBody, std::move(done), std::move(prepare));
}

namespace {
// The pool when it is in use, else null.
TransferPool* livePool() {
    return poolMade && !poolGone ? &TransferPool::instance() : nullptr;
}
}  // namespace

void cancelTransfer(const TransferHandle& transfer) {
    if (auto* pool = livePool()) pool->cancel(transfer);
}

void cancelAllTransfers() {
    if (auto* pool = livePool()) pool->cancelAll();
}

FrameStep transferFrameStep() {
    return {"loads",
            [](int64_t) {
                if (auto* pool = livePool()) pool->deliver();
            },
            [] { cancelAllTransfers(); },
            // Finished transfers are only looked for on frames, so every frame while any is
            // under way.
            [](int64_t now) { return transfersPending() > 0 ? now : FrameLoop::kNothingDue; }};
}

size_t transfersPending() {
    auto* pool = livePool();
    return pool ? pool->pending() : 0;
}

}  // namespace net
}  // namespace kit
