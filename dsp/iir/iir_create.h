// Making and releasing IIR records (row 9, IirCreate, per column; row 7,
// IirDestroy, one function for all columns).
//
// IirCreate(out, taps, N, delay): taps are b0..bN then a0..aN (2N+2 floats);
// delay, when not null, gives cells 0..N-1 (N floats), else they start at 0.
// Checks: taps null, out null -> ErrNullPointer; N <= 0 -> ErrIirOrder; then
// ErrNoMemory (also for an order whose record would not fit in 2^31 - 1
// bytes) and ErrZeroLeadingCoefficient (a0 equal to 0 of either sign; NaN
// and infinities are accepted). *out is written on success only, and a
// failure leaves nothing allocated. Every coefficient is its tap times
// r = 1/a0.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"
#include "dsp/iir/iir_state.h"

// The builders of one column (Column: its tag, columnN::Column). Column 0
// builds the plain record; columns 1 to 3 also the block kernels' tables.
template <typename Column>
struct IirCreationOps {
  static int32_t IirCreate(IirState** out, const float* taps, int32_t order,
                           const float* delayLine);
  // Allocates the block, builds the record in it and marks it owned; frees
  // the block again when building fails.
  static int32_t IirMakeState(IirState** out, const float* taps, int32_t order,
                              const float* delayLine, int32_t tag);
  // Lays the record out from the first 16-byte boundary of memory (a block
  // of the column's IirStateSize for order and tag), stores it in *out, fills
  // the delay line and returns IirNormaliseTaps' status. owned is left 0.
  static int32_t IirBuildState(IirState** out, const float* taps, int32_t order,
                               const float* delayLine, void* memory, int32_t tag);
  // StatusOk, or ErrZeroLeadingCoefficient with the tables untouched.
  static int32_t IirNormaliseTaps(const float* taps, IirState* state);
};

// Byte counts of a record of order N and its arrays: StatusOk with *byteCount
// set, or ErrNoMemory (and *byteCount untouched) when the count exceeds
// INT32_MAX. II02 records are sized for order / 2 sections (rounded up) with
// their own arrays, step table included. Column 3 uses column 2's.
namespace column0 {
int32_t IirStateSize(int32_t order, int32_t* byteCount, int32_t tag);
// ErrNullPointer; ErrTagMismatch for a tag other than II01 and II02 (nothing
// freed); else the block is freed when the record owns it.
int32_t IirDestroy(IirState* state);
using IirCreation = IirCreationOps<column0::Column>;
}  // namespace column0

namespace column1 {
int32_t IirStateSize(int32_t order, int32_t* byteCount, int32_t tag);
using IirCreation = IirCreationOps<column1::Column>;
}  // namespace column1

namespace column2 {
int32_t IirStateSize(int32_t order, int32_t* byteCount, int32_t tag);
using IirCreation = IirCreationOps<column2::Column>;
}  // namespace column2

namespace column3 {
using IirCreation = IirCreationOps<column3::Column>;
}  // namespace column3
