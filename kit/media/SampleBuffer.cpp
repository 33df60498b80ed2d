/*
 * Keeps samples in anonymous mmap pages. Every change of capacity goes through remap, which rounds
 * to whole pages and then maps, grows or moves with mremap, or unmaps. Capacity is therefore a
 * page multiple or zero, and size never exceeds it.
 */
#include "kit/media/SampleBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace kit::mixer {

namespace {

// Rounds up to whole pages. With 4096-byte pages, 5000 becomes 8192 and 0 stays 0.
size_t pageRounded(size_t bytes) {
    static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

}  // namespace

SampleBuffer::~SampleBuffer() {
    clear();
}

SampleBuffer::SampleBuffer(SampleBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

SampleBuffer& SampleBuffer::operator=(SampleBuffer&& other) noexcept {
    if (this != &other) {
        clear();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

bool SampleBuffer::remap(size_t capacity) {
    capacity = pageRounded(capacity);
    if (capacity == capacity_) return true;
    if (capacity == 0) {
        clear();
        return true;
    }
    void* memory =
        data_ ? mremap(data_, capacity_, capacity, MREMAP_MAYMOVE)
              : mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // On failure data_ and capacity_ are untouched, and mremap leaves the old mapping in place, so
    // the buffer is as it was.
    if (memory == MAP_FAILED) return false;
    data_ = static_cast<uint8_t*>(memory);
    capacity_ = capacity;
    return true;
}

bool SampleBuffer::reserve(size_t bytes) {
    return bytes <= capacity_ || remap(bytes);
}

bool SampleBuffer::append(const uint8_t* bytes, size_t count) {
    if (count == 0) return true;
    // Growth is at least half the current capacity, so many small appends remap only a few times.
    // For example, a full 8192-byte buffer plus 100 bytes asks for max(8292, 12288), which is
    // 12288.
    if (size_ + count > capacity_ && !remap(std::max(size_ + count, capacity_ + capacity_ / 2))) {
        return false;
    }
    std::memcpy(data_ + size_, bytes, count);
    size_ += count;
    return true;
}

bool SampleBuffer::resize(size_t bytes) {
    if (bytes > capacity_ && !remap(bytes)) return false;
    // Fresh pages are zero already; bytes cut off before may not be.
    if (bytes > size_) std::memset(data_ + size_, 0, bytes - size_);
    size_ = bytes;
    return true;
}

void SampleBuffer::shrinkToFit() {
    remap(size_);
}

void SampleBuffer::clear() {
    if (data_) munmap(data_, capacity_);
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
}

}  // namespace kit::mixer
