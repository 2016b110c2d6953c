// The FIR kernels of columns 1 to 3, one copy per column (the same code).
// They check nothing and trust the caller's pointers, counts and tables.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"

// FirKernelDirect(taps, src, dst, count, n): dst[i] = sum over j = 0..n-1 of
// h[n-1-j] src[i+j], i = 0..count-1, with taps the n groups of four floats
// h[k] h[k] h[k] h[k] (FirState::tapsX4). Reads src[0..count+n-2], writes
// dst[0..count-1]; dst must not overlap src (the input is read again after
// outputs are written); count 0 writes nothing.
//   Output on a 4-byte boundary: outputs one at a time (a sum from 0 in tap
//   order) until the output reaches a 16-byte boundary; then with one to
//   three taps every output a sum from 0 in tap order; with four taps or
//   more passes of four taps over the whole output: the first stores
//   (h[n-1] s[i] + h[n-2] s[i+1]) + (h[n-4] s[i+3] + h[n-3] s[i+2]), every
//   further one moves the window four samples on, takes the next four taps
//   downwards in the same grouping (the last pass: a, (a + b), or
//   (a + b) + c for its one to three taps) and adds them to what dst holds.
//   Output off a 4-byte boundary: each output complete before it is stored:
//   a sum from 0 over groups of four taps from h[n-1] down, each group
//   (p0 + p1) + (p3 + p2), the last one to three taps as one more group.
//
// FirKernelDirectComplex(taps, src, dst, count, n): the same over interleaved
// complex values with complex taps, two rows of four floats per tap h[k] =
// (hr, hi): (hr, hr, hr, hr) and (-hi, hi, -hi, hi). Every output is a sum
// from 0 in tap order of z P + swap(z) Q, the complex product; count 0
// returns at once.
//
// The multi-rate kernels compute `count` outputs (a multiple of 4P, maybe 0)
// in groups of four from `base`, position p being base[p], starting at the
// beginning of the phase table and the coefficients, and return where the
// caller continues (fir_multirate.h gives the windows and layouts):
//   FirKernelInterpolate (mode 1): groups of four outputs on one window;
//     each group adds its taps' products eight at a time as
//     ((p0 + p1) + (p2 + p3)) + ((p4 + p5) + (p6 + p7)), then four as
//     (p0 + p1) + (p2 + p3), then the last one to three singly. tableEnd
//     points at entry[P], the cycle increment. Returns the window position
//     reached, the cycle increment included after a cycle's last group.
//   FirKernelDecimate (mode 2): one to three taps: four outputs at once, each
//     a sum from 0 in tap order; four taps or more: one output at a time
//     with four partial sums over the taps congruent modulo 4, combined as
//     (s0 + s2) + (s1 + s3). Returns the offset of the next window.
//   FirKernelResample (mode 3): one to three taps: a group of four outputs at
//     once, each a sum from 0 in tap order; four taps or more: one output at
//     a time with the same four partial sums. tableEnd points at entry[4P].
//     Returns the base position of the next cycle.
//
// FirKernelMultiRateComplex(weights, src, dst, steps, taps, start, distance,
// pairs, pairCount, cycleIncrement): interleaved complex samples, two complex
// outputs per step. Each output's real part is the sum, in order, of the 2T
// floats of its window times the first weight vector, its imaginary part the
// same with the second weight vector stored right behind the first (a complex
// tap (a, b) is the weight pairs (a, -b) and (b, a)). Without a pair table
// the two windows of a step lie `distance` complex values apart and advance
// by 2 distance per step; with one, step s uses pair s % pairCount
// (increment, offset): windows at the position and offset further, then the
// position moves by increment, and by cycleIncrement more after the table's
// last pair. Output k of step s goes to dst[4s + 2k], dst[4s + 2k + 1].
// Returns the position reached, in complex values. Nothing calls it.

template <typename Column>
struct FirKernelSet {
  static void FirKernelDirect(const float* taps, const float* src, float* dst, int32_t count,
                              int32_t n);
  static void FirKernelDirectComplex(const float* taps, const float* src, float* dst,
                                     int32_t count, int32_t n);
  static int64_t FirKernelInterpolate(const float* coefficients, const float* base, float* dst,
                                      int64_t count, const int32_t* table,
                                      const int32_t* tableEnd, int64_t start, int32_t taps);
  static int64_t FirKernelDecimate(const float* coefficients, const float* base, float* dst,
                                   int64_t count, int64_t start, int32_t taps, int64_t stride);
  static int64_t FirKernelResample(const float* coefficients, const float* base, float* dst,
                                   int64_t count, const int32_t* table, const int32_t* tableEnd,
                                   int64_t start, int32_t taps);
  static int64_t FirKernelMultiRateComplex(const float* weights, const float* src, float* dst,
                                           int32_t steps, int32_t taps, int64_t start,
                                           int32_t distance, const int32_t* pairs,
                                           int32_t pairCount, int32_t cycleIncrement);
};

extern template struct FirKernelSet<column1::Column>;
extern template struct FirKernelSet<column2::Column>;
extern template struct FirKernelSet<column3::Column>;

namespace column1 {
using FirKernels = FirKernelSet<Column>;
}
namespace column2 {
using FirKernels = FirKernelSet<Column>;
}
namespace column3 {
using FirKernels = FirKernelSet<Column>;
}
