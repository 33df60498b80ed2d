#include "foundation/PreparedImage.h"

#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

#include "foundation/Assets.h"
#include "kit/base/WorkQueue.h"
#include "kit/display/DecodeBudget.h"
#include "kit/display/ImageDecoder.h"

namespace wavelorn {

namespace {

// Pixels decoded ahead and not yet taken may hold this much between them; a decode beyond it
// waits for room.
constexpr size_t kPreparedBytes = size_t(64) << 20;

kit::WorkQueue& decoders() {
    // One thread: images are prepared seconds ahead, one after the other is soon enough.
    static kit::WorkQueue queue(1);
    return queue;
}

// The file's bytes, at most `limit` of them; false when it cannot be read whole.
bool readFile(const std::string& path, size_t limit, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<size_t>(size) > limit) return false;
    in.seekg(0);
    out.resize(static_cast<size_t>(size));
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

}  // namespace

struct PreparedImage::Work {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    kit::image::Decoded decoded;
    std::stop_source stop;
};

PreparedImage::PreparedImage(const std::string& id) : id_(id) {
    std::optional<std::string> file = Assets::imageFileOf(id);
    if (!file) return;
    work_ = std::make_shared<Work>();
    decoders().post([work = work_, file = std::move(*file)] {
        kit::image::Decoded decoded;
        const kit::ImageLimits limits;
        std::vector<uint8_t> bytes;
        if (!work->stop.stop_requested() && readFile(file, limits.maxBytes, bytes)) {
            const kit::image::BudgetClaim claim{kit::image::DecodeBudget::shared(), kPreparedBytes,
                                                work->stop.get_token()};
            decoded = kit::image::decode(bytes.data(), bytes.size(), limits, &claim);
        }
        std::lock_guard lock(work->mutex);
        work->decoded = std::move(decoded);
        work->done = true;
        work->finished.notify_all();
    });
}

PreparedImage::~PreparedImage() {
    if (work_) work_->stop.request_stop();
}

std::shared_ptr<kit::BitmapData> PreparedImage::take() {
    if (!work_) return nullptr;
    auto work = std::move(work_);
    std::unique_lock lock(work->mutex);
    work->finished.wait(lock, [&] { return work->done; });
    return kit::BitmapData::adopt(std::move(work->decoded));
}

}  // namespace wavelorn
