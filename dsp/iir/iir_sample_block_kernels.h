// Block IIR kernels for other sample types, columns 1 to 3, one copy per
// column (Column: column1::Column to column3::Column); nothing in the library calls them. They filter in two
// passes like the float block kernels: a numerator pass into the work array
// w (float, or complex float as interleaved pairs), then a recursion pass
// four outputs per step. All arithmetic is single precision.
//
// n is the number of outputs (0 writes nothing), N the order: 0 or more for
// the numerators, 1 or more for the recursions. The numerators read
// x[0 .. n+N-1] and write w[0 .. n-1]. The recursions read y[0 .. N-1], the
// N latest outputs, oldest first (y[0], y[1] for the biquad), and produce
// outputs N .. N+n-1: out[N+j] receives output j (out[0 .. N-1] untouched).
// Integer outputs are scaled by 2^-scaleExponent (-127..126), saturated to
// int16 part by part (a NaN gives -32768) and rounded in the current
// rounding mode. w and the tables start on 16-byte boundaries; x, y and out
// may have any alignment.
//
// Tables: tapsX4 (N+1 groups, bk four times; a section's three groups b0, b1,
// b2) and lookAheadRows (N + 3 rows; a section's five) as an II01 record of
// columns 1 to 3 holds them. complexTapRows: per tap k = 0..N the rows
// (bk.re, bk.re, bk.re, bk.re), (-bk.im, bk.im, -bk.im, bk.im).
// complexLookAheadRows: N+1 blocks of four rows; block k < N holds the weights
// g0..g3 of output y[t-1-k] in y[t..t+3], block N those of w[t], with
// c_k = -a(k+1)/a0, g0 = c_k, g1 = c_0 g0 + c_(k+1),
// g2 = c_0 g1 + c_1 g0 + c_(k+2), g3 = c_0 g2 + c_1 g1 + c_2 g0 + c_(k+3)
// (c beyond N-1 zero) and block N = (1, h1, h2, h3), h = block 0's g0..g2,
// laid out as (g0.re, g0.im, g1.re, g1.im), (-g0.im, g0.re, -g1.im, g1.re),
// (g2.re, g2.im, g3.re, g3.im), (-g2.im, g2.re, -g3.im, g3.re).
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"

template <typename Column>
struct IirSampleBlockKernelSet {
  static void BiquadBlockNumeratorS16(const int16_t* x, float* w, int64_t n, const float* taps);
  // Writes y only for the last four-output step and the single outputs after
  // it (every output when n < 4): the history the next call needs.
  static void BiquadBlockRecursionS16(const float* w, float* y, int64_t n, const float* rows,
                                      int16_t* out, int32_t scaleExponent);
  static void IirBlockNumeratorS16(const int16_t* x, float* w, int64_t n, const float* tapsX4,
                                   int32_t order);
  // Writes every output to y and out.
  static void IirBlockRecursionS16(const float* w, float* y, int64_t n, const float* lookAheadRows,
                                   int32_t order, int16_t* out, int32_t scaleExponent);
  static void IirBlockNumeratorCF32(const float* x, float* w, int64_t n,
                                    const float* complexTapRows, int32_t order);
  // Writes every output to y.
  static void IirBlockRecursionCF32(const float* w, float* y, int64_t n,
                                    const float* complexLookAheadRows, int32_t order);
  static void IirBlockNumeratorCS16(const int16_t* x, float* w, int64_t n,
                                    const float* complexTapRows, int32_t order);
  // Orders 1 and 2 write y only for the last two outputs of the last
  // four-output step and the single outputs after it; larger orders write
  // every output to y. out receives every output.
  static void IirBlockRecursionCS16(const float* w, float* y, int64_t n,
                                    const float* complexLookAheadRows, int32_t order, int16_t* out,
                                    int32_t scaleExponent);
};

namespace column1 {
using IirSampleBlockKernels = IirSampleBlockKernelSet<column1::Column>;
}
namespace column2 {
using IirSampleBlockKernels = IirSampleBlockKernelSet<column2::Column>;
}
namespace column3 {
using IirSampleBlockKernels = IirSampleBlockKernelSet<column3::Column>;
}
