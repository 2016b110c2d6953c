// The strip copies of the interleaved large-order drivers of columns 2 and
// 3: H rows of S points (S a multiple of 8) at a row stride of M points,
// between data whose rows are SoaBlocks (the passes kernels' layout-0
// result) and a compact SoaBlock strip in the work buffer (8 H S bytes,
// 16-byte aligned). GatherRows copies the bytes as they are; ScatterRows
// copies them back, as SoaBlocks or (interleave = 1) as interleaved pairs.
// The data needs float alignment only.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"

template <typename Column>
struct InterleavedStrips {
  static void GatherRows(const float* source, float* work, int64_t rowStride, int64_t rows,
                         int64_t width);
  static void ScatterRows(float* destination, const float* work, int64_t rowStride,
                          int64_t rows, int64_t width, int32_t interleave);
};

extern template struct InterleavedStrips<column2::Column>;
extern template struct InterleavedStrips<column3::Column>;
