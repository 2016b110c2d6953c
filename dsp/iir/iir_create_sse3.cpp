// Column 1's IIR builders.
#include "dsp/iir/iir_creation_body.h"

namespace column1 {

int32_t IirStateSize(int32_t order, int32_t* byteCount, int32_t tag) {
  return IirStateSizeFor<true>(order, byteCount, tag);
}

}  // namespace column1

template struct IirCreationOps<column1::Column>;
