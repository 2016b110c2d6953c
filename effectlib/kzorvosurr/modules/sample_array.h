// An owned array of floats: the one way the engine's modules hold sample
// buffers, delay lines and coefficient arrays.
//
// The block comes from the non-throwing allocator, so nothing here throws: a
// request that cannot be met leaves the array as it was, and the owner
// records its constructionError. Counts are 64-bit and checked before they
// reach the allocator. Movable, not copyable; releases its block when
// destroyed.
#pragma once

#include <cstdint>
#include <memory>

class SampleArray {
 public:
  // Empty: no block, Size() 0.
  SampleArray() = default;
  // Moving hands the block over and leaves the source empty.
  SampleArray(SampleArray&& other) noexcept;
  SampleArray& operator=(SampleArray&& other) noexcept;

  // Makes the array hold at least count floats. A block that holds as many
  // already is kept with its contents, so that an owner can size its arrays
  // once and refill them in the audio path without allocating; otherwise a
  // new uninitialised block replaces it. False, with the array unchanged,
  // when count is below 1 or the block cannot be had.
  bool Reserve(int64_t count);
  // Reserve, then every one of the count floats set to 0.
  bool ReserveCleared(int64_t count);
  // Sets all Size() floats to value.
  void Fill(float value);
  // Frees the block.
  void Release();

  float* Data() const { return block_.get(); }
  float& operator[](int64_t i) const { return block_[static_cast<size_t>(i)]; }
  // Floats in the block.
  int64_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }

 private:
  std::unique_ptr<float[]> block_;
  int64_t size_ = 0;
};
