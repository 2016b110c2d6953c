/*
 * Fills one oversized block with the guard value and places the region inside it, so everything
 * outside the region, alignment slack included, is checked as guard.
 */
#include "dsp/core/tests/support/guarded_buffer.h"

#include <cstring>

GuardedBuffer::GuardedBuffer(int64_t bytes, int32_t offset)
    : storage_(static_cast<size_t>(bytes + 2 * kGuardBytes + 64 + offset), kGuardValue), bytes_(bytes) {
  const uintptr_t start = reinterpret_cast<uintptr_t>(storage_.data()) + kGuardBytes;
  // Rounding skips at most 63 bytes, which the extra 64 in the allocation absorb, so both sides
  // keep at least kGuardBytes.
  const uintptr_t aligned = (start + 63) & ~uintptr_t{63};
  region_ = reinterpret_cast<uint8_t*>(aligned + static_cast<uintptr_t>(offset));
}

bool GuardedBuffer::GuardsIntact() const {
  const uint8_t* begin = storage_.data();
  const uint8_t* end = begin + storage_.size();
  for (const uint8_t* p = begin; p < region_; ++p) {
    if (*p != kGuardValue) return false;
  }
  for (const uint8_t* p = region_ + bytes_; p < end; ++p) {
    if (*p != kGuardValue) return false;
  }
  return true;
}

void GuardedBuffer::FillPattern(uint32_t seed) {
  // The added 1 starts seed 0 at a nonzero state; xorshift would stay at zero forever.
  uint32_t x = seed * 2654435761u + 1;
  for (int64_t i = 0; i < bytes_; ++i) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    region_[i] = static_cast<uint8_t>(x >> 24);
  }
}

void GuardedBuffer::Fill(uint8_t value) { std::memset(region_, value, static_cast<size_t>(bytes_)); }
