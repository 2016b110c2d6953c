// Column 0's IIR builders, and the destroy call of every column.
#include "dsp/iir/iir_creation_body.h"

namespace column0 {

int32_t IirStateSize(int32_t order, int32_t* byteCount, int32_t tag) {
  return IirStateSizeFor<false>(order, byteCount, tag);
}

int32_t IirDestroy(IirState* state) {
  if (state == nullptr) return ErrNullPointer;
  if (!IsIirTag(state->tag)) return ErrTagMismatch;
  if (state->owned != 0) column0::AlignedFree(state);
  return StatusOk;
}

}  // namespace column0

template struct IirCreationOps<column0::Column>;
