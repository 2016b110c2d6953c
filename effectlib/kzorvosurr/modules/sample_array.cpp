/*
 * Keeps a float block and its length in step: each path that replaces, moves or frees the block
 * also sets size_.
 */
#include "effectlib/kzorvosurr/modules/sample_array.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

SampleArray::SampleArray(SampleArray&& other) noexcept
    : block_(std::move(other.block_)), size_(other.size_) {
  other.size_ = 0;
}

SampleArray& SampleArray::operator=(SampleArray&& other) noexcept {
  if (&other != this) {
    block_ = std::move(other.block_);
    size_ = other.size_;
    other.size_ = 0;
  }
  return *this;
}

bool SampleArray::Reserve(int64_t count) {
  if (count < 1 || static_cast<uint64_t>(count) > PTRDIFF_MAX / sizeof(float)) return false;
  if (count <= size_) return true;
  // The old block is still held while the new one is allocated, so a failure loses nothing, but
  // both exist at once for a moment.
  float* block = new (std::nothrow) float[static_cast<size_t>(count)];
  if (block == nullptr) return false;
  block_.reset(block);
  size_ = count;
  return true;
}

bool SampleArray::ReserveCleared(int64_t count) {
  if (!Reserve(count)) return false;
  // Clears count floats, not Size(): after a request for 100 on a block of 256, the last 156 keep
  // their old values.
  std::fill(block_.get(), block_.get() + count, 0.0f);
  return true;
}

void SampleArray::Fill(float value) { std::fill(block_.get(), block_.get() + size_, value); }

void SampleArray::Release() {
  block_.reset();
  size_ = 0;
}
