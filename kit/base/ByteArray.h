#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <source_location>
#include <span>
#include <string>
#include <vector>

namespace kit {

// A plain run of bytes: the whole content of a file, or the pixels of a picture read out as
// A, R, G, B per pixel. It keeps no read position: text is always read from the start.
class ByteArray {
  public:
    ByteArray() = default;
    explicit ByteArray(std::size_t length) : bytes_(length) {}
    explicit ByteArray(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::size_t length() const { return bytes_.size(); }

    // The first `length` bytes as text (clamped to what there is), taken as UTF-8 as they are.
    std::string readUTFBytes(std::size_t length) const;

    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    std::vector<std::uint8_t>& vector() { return bytes_; }
    const std::vector<std::uint8_t>& vector() const { return bytes_; }

    // The whole file, or null (with one trace line naming the file and the reason) when it
    // cannot be read. Only regular files are read, so a folder or a pipe cannot block or fail
    // half-way.
    static std::shared_ptr<ByteArray> readFile(
        const std::string& path, std::source_location where = std::source_location::current());

  private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace kit
