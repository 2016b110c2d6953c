// IirProcess (row 5) and IirProcessInPlace (row 8) of every column: the
// record's filter over len float samples, carrying its delay line from call
// to call, so that consecutive calls behave as one long signal (up to
// rounding). Checks: the record, src, dst null (in place: the record, then
// data) -> ErrNullPointer; len <= 0 -> ErrSize; a tag other than II01 and
// II02 -> ErrTagMismatch; nothing is touched on failure. Samples may have any
// alignment; out of place, src and dst do not overlap. The record must come
// from the same column. Nothing allocates. A cascade of no sections passes
// the samples through.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"
#include "dsp/iir/iir_state.h"

// Column 0: sample by sample, two samples per step from order 2 on.
namespace column0 {
struct IirProcessing {
  static int32_t IirProcess(const float* src, float* dst, int32_t len, IirState* state);
  static int32_t IirProcessInPlace(float* data, int32_t len, IirState* state);
};
}  // namespace column0

// Columns 1 to 3: chunks of at most 1024 samples; a chunk longer than four
// times the order (the section count for II02) takes the block kernels and
// rebuilds the delay line afterwards, a shorter one goes sample by sample.
template <typename Column>
struct IirChunkProcessSet {
  static int32_t IirProcess(const float* src, float* dst, int32_t len, IirState* state);
  static int32_t IirProcessInPlace(float* data, int32_t len, IirState* state);
};

namespace column1 {
using IirProcessing = IirChunkProcessSet<column1::Column>;
}
namespace column2 {
using IirProcessing = IirChunkProcessSet<column2::Column>;
}
namespace column3 {
using IirProcessing = IirChunkProcessSet<column3::Column>;
}
