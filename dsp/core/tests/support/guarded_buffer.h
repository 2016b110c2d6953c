// A byte region at a chosen offset from a 64-byte boundary, with guard bytes
// on both sides that a routine under test must leave untouched.
#pragma once

#include <cstdint>
#include <vector>

class GuardedBuffer {
 public:
  static constexpr int64_t kGuardBytes = 64;
  static constexpr uint8_t kGuardValue = 0xA5;

  GuardedBuffer(int64_t bytes, int32_t offset);

  uint8_t* Bytes() { return region_; }
  float* Floats() { return reinterpret_cast<float*>(region_); }
  int64_t Size() const { return bytes_; }

  bool GuardsIntact() const;
  // Fills the region with a pattern derived from seed.
  void FillPattern(uint32_t seed);
  void Fill(uint8_t value);

 private:
  std::vector<uint8_t> storage_;
  uint8_t* region_;
  int64_t bytes_;
};
