// The IIR builders of columns 2 and 3, one copy per column, with one sizing
// function for both.
#include "dsp/iir/iir_creation_body.h"

namespace column2 {

int32_t IirStateSize(int32_t order, int32_t* byteCount, int32_t tag) {
  return IirStateSizeFor<true>(order, byteCount, tag);
}

}  // namespace column2

template struct IirCreationOps<column2::Column>;
template struct IirCreationOps<column3::Column>;
