// Split real/imaginary arrays in guarded regions at a chosen offset from a
// 64-byte boundary, for the transform tests.
#pragma once

#include <cstdint>
#include <cstring>

#include "dsp/core/tests/fft_reference.h"
#include "dsp/core/tests/support/guarded_buffer.h"

// The two parts take 4 * n bytes each and get the same offset. Signals passed to Set must have at
// least size elements.
struct SplitSignal {
  SplitSignal(int64_t n, int32_t offset) : re(4 * n, offset), im(4 * n, offset), size(n) {}

  void Set(const fft_reference::Spectrum& x) {
    for (int64_t i = 0; i < size; ++i) {
      re.Floats()[i] = static_cast<float>(x[size_t(i)].real());
      im.Floats()[i] = static_cast<float>(x[size_t(i)].imag());
    }
  }
  fft_reference::Spectrum Get() const {
    fft_reference::Spectrum x(static_cast<size_t>(size));
    for (int64_t i = 0; i < size; ++i) {
      // The casts give a const signal access to Floats(), and the values are only read.
      x[size_t(i)] = {const_cast<GuardedBuffer&>(re).Floats()[i],
                      const_cast<GuardedBuffer&>(im).Floats()[i]};
    }
    return x;
  }
  bool GuardsIntact() const { return re.GuardsIntact() && im.GuardsIntact(); }
  // Compares bytes, so zeros of different sign differ. The other signal must be at least as long
  // as this one.
  bool SameBits(SplitSignal& other) {
    return std::memcmp(re.Bytes(), other.re.Bytes(), size_t(4 * size)) == 0 &&
           std::memcmp(im.Bytes(), other.im.Bytes(), size_t(4 * size)) == 0;
  }

  GuardedBuffer re, im;
  int64_t size;
};
