/*
 * Gathers each column's static functions into one table of pointers, so callers can choose a
 * column at run time.
 */
#include "dsp/iir/tests/support/iir_column_ops.h"

#include "dsp/iir/iir_create.h"
#include "dsp/iir/iir_process.h"

namespace {

// The size function is passed separately because it is a namespace function, not a member of
// either class.
template <typename Creation, typename Processing>
constexpr IirColumnOps OpsOf(int32_t column, int32_t (*stateSize)(int32_t, int32_t*, int32_t)) {
  return {column,
          column != 0,
          Creation::IirCreate,
          Creation::IirMakeState,
          Creation::IirBuildState,
          stateSize,
          Processing::IirProcess,
          Processing::IirProcessInPlace};
}

}  // namespace

// Indexed by column number; column 3 uses column 2's size function.
const IirColumnOps kIirColumns[4] = {
    OpsOf<column0::IirCreation, column0::IirProcessing>(0, column0::IirStateSize),
    OpsOf<column1::IirCreation, column1::IirProcessing>(1, column1::IirStateSize),
    OpsOf<column2::IirCreation, column2::IirProcessing>(2, column2::IirStateSize),
    OpsOf<column3::IirCreation, column3::IirProcessing>(3, column2::IirStateSize),
};
