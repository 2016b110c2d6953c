// Interleaved complex values (value k at floats 2k, 2k + 1) in a guarded
// region at a chosen offset from a 64-byte boundary, and column 1's complex
// plans as the holders of the tables the interleaved kernels read, for the
// interleaved kernel tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "dsp/core/fft_complex_column.h"
#include "dsp/core/tests/fft_reference.h"
#include "dsp/core/tests/support/guarded_buffer.h"
#include "dsp/dsp.h"

struct InterleavedSignal {
  InterleavedSignal(int64_t n, int32_t offset) : values(8 * n, offset), size(n) {}

  float* Floats() { return values.Floats(); }
  void Set(const fft_reference::Spectrum& x) {
    for (int64_t k = 0; k < size; ++k) {
      Floats()[2 * k] = static_cast<float>(x[size_t(k)].real());
      Floats()[2 * k + 1] = static_cast<float>(x[size_t(k)].imag());
    }
  }
  // As interleaved values, or as SoaBlocks (value k in lane k mod 4 of
  // block k/4).
  fft_reference::Spectrum Get() {
    fft_reference::Spectrum x(static_cast<size_t>(size));
    for (int64_t k = 0; k < size; ++k) x[size_t(k)] = {Floats()[2 * k], Floats()[2 * k + 1]};
    return x;
  }
  fft_reference::Spectrum GetBlocks() {
    fft_reference::Spectrum x(static_cast<size_t>(size));
    for (int64_t k = 0; k < size; ++k) {
      const float* block = Floats() + 8 * (k / 4);
      x[size_t(k)] = {block[k % 4], block[4 + k % 4]};
    }
    return x;
  }
  bool SameBits(InterleavedSignal& other) {
    return std::memcmp(values.Bytes(), other.values.Bytes(), size_t(8 * size)) == 0;
  }

  GuardedBuffer values;
  int64_t size;
};

// A column-1 complex plan of the order: its bitReverseTable and twiddles
// (and, above order 16, its large-order tables) are those of the complex
// part of a real plan of one order more.
class Column1Tables {
 public:
  Column1Tables(int32_t order, int32_t option) {
    EXPECT_EQ(column1::ComplexFft::ComplexFftCreate(&plan_, order, option, 0), StatusOk);
  }
  ~Column1Tables() { ComplexFftDestroy(plan_); }
  Column1Tables(const Column1Tables&) = delete;
  Column1Tables& operator=(const Column1Tables&) = delete;
  const FftPlanRecord* operator->() const { return plan_; }
  const FftPlanRecord* Get() const { return plan_; }

 private:
  FftPlanRecord* plan_ = nullptr;
};

inline int64_t ReverseBits(int64_t x, int32_t bits) {
  int64_t r = 0;
  for (int32_t b = 0; b < bits; ++b) r |= ((x >> b) & 1) << (bits - 1 - b);
  return r;
}

// The signal in bit-reversed order: position p holds x[rev_m(p)].
inline fft_reference::Spectrum BitReversed(const fft_reference::Spectrum& x, int32_t order) {
  fft_reference::Spectrum y(x.size());
  for (int64_t p = 0; p < int64_t(x.size()); ++p) y[size_t(p)] = x[size_t(ReverseBits(p, order))];
  return y;
}
