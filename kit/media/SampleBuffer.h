#pragma once
#include <cstddef>
#include <cstdint>

namespace kit::mixer {

// Decoded samples in pages of their own (mmap), grown and shrunk in place where it can
// (mremap) and given back to the system whole when dropped. Music is several megabytes: had it
// come from malloc, its release would raise the allocator's threshold for mapping large blocks
// to that size, and later blocks below it would then stay with the process after being freed.
class SampleBuffer {
  public:
    SampleBuffer() = default;
    ~SampleBuffer();
    SampleBuffer(SampleBuffer&& other) noexcept;
    SampleBuffer& operator=(SampleBuffer&& other) noexcept;
    SampleBuffer(const SampleBuffer&) = delete;
    SampleBuffer& operator=(const SampleBuffer&) = delete;

    // False when the memory could not be had; the buffer is then as it was.
    bool reserve(size_t bytes);
    bool append(const uint8_t* bytes, size_t count);
    // Grows (with zero bytes) or cuts to `bytes`.
    bool resize(size_t bytes);
    // Gives back the pages past the size.
    void shrinkToFit();
    void clear();

    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }

  private:
    bool remap(size_t capacity);

    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace kit::mixer
