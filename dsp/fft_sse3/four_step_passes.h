// The column passes of one strip of a four-step level (columns 1 to 3): the
// strip's `rows` rows of `width` points in the work buffer as SoaBlocks,
// merged `x` bits deep by radix-4 and radix-8 passes (ColumnPassRadix), the
// records read on from `twiddles` in the order the plan lays them out.
// Returns the next strip's records. Included only by column files.
#pragma once

#include <cstdint>

#include "dsp/fft_sse3/large_fft_tables.h"
#include "dsp/fft_sse3/soa_pass_kernels.h"

namespace {

template <typename Column, bool Forward>
const float* StripPasses(float* work, int32_t x, int64_t width, int64_t rows,
                         const float* twiddles) {
  using Passes = SoaPassKernels<Column>;
  int64_t segment = width, groups = rows;
  for (int32_t done = 0; done < x;) {
    if (ColumnPassRadix(x - done) == 4) {
      groups /= 4;
      (Forward ? Passes::SoaRadix4PassForward : Passes::SoaRadix4PassInverse)(
          work, work, uint64_t(segment), groups, twiddles);
      twiddles += 6 * segment;
      segment *= 4, done += 2;
    } else {
      groups /= 8;
      (Forward ? Passes::SoaRadix8PassForward : Passes::SoaRadix8PassInverse)(
          work, work, uint64_t(segment), groups, twiddles);
      twiddles += 14 * segment;
      segment *= 8, done += 3;
    }
  }
  return twiddles;
}

}  // namespace
