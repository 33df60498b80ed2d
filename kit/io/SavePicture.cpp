#include "kit/io/SavePicture.h"

#include <exception>
#include <memory>
#include <optional>

#include "kit/io/FileOutput.h"
#include "kit/io/MediaFolder.h"

namespace kit::io {
namespace {

// Writes the picture's file while it is encoded. The encoder's threads call it, so nothing
// may escape it: a failure becomes the outcome.
class PictureFileSink : public JpegSink {
  public:
    explicit PictureFileSink(std::string_view devicePath) : devicePath_(devicePath) {}

    void write(std::span<const std::uint8_t> bytes) override {
        guarded([&] {
            if (!file_ && !outcome_) {
                // The folder is found once there is a file to put in it.
                auto path = mapMediaPath(devicePath_);
                if (!path) {
                    outcome_ = std::move(path);
                    return;
                }
                file_ = std::make_unique<NewFileWriter>(path.value());
            }
            if (file_) file_->write(bytes);
        });
    }
    void restart() override {
        guarded([&] {
            if (file_) file_->restart();
        });
    }
    void finish() override {
        guarded([&] {
            if (!outcome_) outcome_ = file_ ? file_->commitWithFreeName() : failure("no bytes");
            file_.reset();
        });
    }

    // Nothing before finish, or when a failure came first.
    std::optional<Result<std::string>> take() { return std::move(outcome_); }

  private:
    Result<std::string> failure(const std::string& why) const {
        return Result<std::string>::failure("cannot write \"" + devicePath_ + "\": " + why);
    }
    template <class Step>
    void guarded(Step step) noexcept {
        try {
            step();
        } catch (const std::exception& e) {
            if (!outcome_) outcome_ = failure(e.what());
            file_.reset();
        }
    }

    std::string devicePath_;
    std::unique_ptr<NewFileWriter> file_;
    std::optional<Result<std::string>> outcome_;
};

}  // namespace

Result<std::string> savePicture(std::string_view devicePath, const JpegFrame& frame,
                                JpegRowSource* rows) {
    PictureFileSink sink(devicePath);
    const auto encoded = encodeJpegPieces(frame, 0, &sink, rows);
    if (!encoded) return Result<std::string>::failure(encoded.error());
    auto outcome = sink.take();
    if (!outcome) return Result<std::string>::failure("JPEG not written: nothing was encoded");
    return std::move(*outcome);
}

}  // namespace kit::io
