// The interleaved strip copies of columns 2 and 3, one copy per column.
#include "dsp/fft_ssse3/interleaved_strips.h"

#include <emmintrin.h>

#include "dsp/core/byte_access.h"
#include "dsp/fft_sse3/soa_outputs.h"

namespace {

template <typename Column, bool Aligned>
void Gather(const float* source, float* work, int64_t rowStride, int64_t rows, int64_t width) {
  // Rows are 2 * rowStride floats apart in the source, while work runs on without gaps from one
  // row to the next.
  for (int64_t r = 0; r < rows; ++r) {
    const float* row = source + 2 * r * rowStride;
    // Each step moves 16 floats, or eight points, which is why the width must be a multiple of 8:
    // a width of 12 would copy 32 floats instead of 24 and shift every later row of the strip.
    for (int64_t f = 0; f < 2 * width; f += 16, work += 16) {
      for (int64_t v = 0; v < 16; v += 4) _mm_store_ps(work + v, LoadFloats<Aligned>(row + f + v));
    }
  }
}

// Walks the strip in the order Gather filled it, so rows, width and stride have to match that call
// for the points to return to their places.
template <typename Column, bool Aligned, bool Interleave>
void Scatter(float* destination, const float* work, int64_t rowStride, int64_t rows,
             int64_t width) {
  for (int64_t r = 0; r < rows; ++r) {
    float* row = destination + 2 * r * rowStride;
    for (int64_t f = 0; f < 2 * width; f += 8, work += 8) {
      __m128 a = _mm_load_ps(work), b = _mm_load_ps(work + 4);
      if constexpr (Interleave) {
        // The real parts are kept because a is overwritten before the second unpack needs them.
        // From a = r0 r1 r2 r3 and b = i0 i1 i2 i3 come r0 i0 r1 i1 and r2 i2 r3 i3.
        const __m128 re = a;
        a = _mm_unpacklo_ps(re, b);
        b = _mm_unpackhi_ps(re, b);
      }
      StoreRow<Aligned>(row + f, a);
      StoreRow<Aligned>(row + f + 4, b);
    }
  }
}

}  // namespace

template <typename Column>
void InterleavedStrips<Column>::GatherRows(const float* source, float* work, int64_t rowStride,
                                           int64_t rows, int64_t width) {
  // Only the first row's address is tested; the later rows share its alignment as long as
  // rowStride is even, since a row step is 8 * rowStride bytes.
  if (IsAligned(source, 16)) {
    Gather<Column, true>(source, work, rowStride, rows, width);
  } else {
    Gather<Column, false>(source, work, rowStride, rows, width);
  }
}

template <typename Column>
void InterleavedStrips<Column>::ScatterRows(float* destination, const float* work,
                                            int64_t rowStride, int64_t rows, int64_t width,
                                            int32_t interleave) {
  const bool aligned = IsAligned(destination, 16);
  if (interleave == 1) {
    aligned ? Scatter<Column, true, true>(destination, work, rowStride, rows, width)
            : Scatter<Column, false, true>(destination, work, rowStride, rows, width);
  } else {
    aligned ? Scatter<Column, true, false>(destination, work, rowStride, rows, width)
            : Scatter<Column, false, false>(destination, work, rowStride, rows, width);
  }
}

template struct InterleavedStrips<column2::Column>;
template struct InterleavedStrips<column3::Column>;
