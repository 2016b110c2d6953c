// The FIR filter: y[t] = sum h[k] x[t-k], k = 0..n-1, with the inputs before
// a call taken from the record's history, so calls of any lengths in a row
// give the output of one long call (up to rounding).
//
// Single-rate records (FI01) come from FirCreate. A call runs the direct form,
// or FFT overlap-save with the record's real plan when it is longer than 511
// samples and the filter has 64 taps or more: blocks of L = 2^(k+1) inputs,
// k the smallest integer >= 2 with n < 2^k, each giving L - n + 1 outputs.
// Multi-rate records (FI03) are made outside the library in the layout of
// the column that processes them (fir_multirate.h).
//
// A record is processed only by the column whose FirCreate made it.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"
#include "dsp/realfft_fir/fir_state.h"

// One template over the column (columnN::Fir), instantiated by each column's
// file: fir_filter.cpp (column 0), fir_filter_sse3.cpp (column 1),
// fir_filter_ssse3.cpp (columns 2 and 3). Columns 1 to 3 run their direct
// form on their FirKernelDirect and the four-fold taps, and their FFT path
// on their own real transforms.
template <typename Column>
struct ColumnFir {
  // Row 1. ErrNullPointer (out or taps), ErrFirTapCount (n <= 0), then
  // FirMakeState's statuses: those of the inner plan's creation (for example
  // ErrOrderRange for 2^29 taps or more), ErrNoMemory (also for a block whose
  // byte count leaves the int32 range), with nothing left allocated. *out is
  // written on success only. delayLine: the n most recent past inputs,
  // newest first, or null for silence.
  static int32_t FirCreate(FirState** out, const float* taps, int32_t n, const float* delayLine);

  // Builds a FI01 record in one block: the record, reversed taps, history (3n
  // + 4 floats), 16 spare bytes, in columns 1 to 3 the four-fold taps, and
  // with an FFT path the tap spectrum, the plan's work buffer and one block
  // buffer.
  static int32_t FirMakeState(FirState** out, const float* taps, int32_t n,
                              const float* delayLine);

  // Row 2. ErrNullPointer (state, src or dst), ErrSize (length <= 0), a FI03
  // record goes to the multi-rate processing and returns its status, any
  // other tag but FI01 gives ErrTagMismatch; nothing is written on failure.
  // src and dst must not overlap: the direct form reads the input again
  // after it has written outputs.
  static int32_t FirProcess(const float* src, float* dst, int32_t length, FirState* state);
};

extern template struct ColumnFir<column0::Column>;
extern template struct ColumnFir<column1::Column>;
extern template struct ColumnFir<column2::Column>;
extern template struct ColumnFir<column3::Column>;

namespace column0 {

using Fir = ColumnFir<Column>;

// Row 4, the same function in every column. ErrNullPointer; ErrTagMismatch
// for a tag other than FI01 and FI03; a record with owned set has its inner
// plan destroyed and its block released; the tag is left as it was.
int32_t FirDestroy(FirState* state);

}  // namespace column0

namespace column1 {
using Fir = ColumnFir<Column>;
}
namespace column2 {
using Fir = ColumnFir<Column>;
}
namespace column3 {
using Fir = ColumnFir<Column>;
}
