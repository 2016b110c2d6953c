// What the IIR code of one dispatch column takes from the rest of its column:
// its vector operations, the function that sizes its records, and whether
// its records carry the block kernels' tables (columns 1 to 3).
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"
#include "dsp/core/vector_ops.h"
#include "dsp/iir/iir_create.h"

template <typename Column>
struct IirColumnTraits {
  static constexpr bool kBlockTables = Column::kIndex != CpuVariantGeneric;
  using Vector = VectorOps<Column>;
  // Column 3 sizes its records with column 2's function.
  static constexpr auto StateSize = Column::kIndex == CpuVariantGeneric ? column0::IirStateSize
                                    : Column::kIndex == CpuVariantSse3  ? column1::IirStateSize
                                                                        : column2::IirStateSize;
};
