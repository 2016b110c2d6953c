// The processor columns of the dispatch table as types. Code that several
// columns share is written once, as a template over the column, and each
// column's own object file (built with that column's instruction set)
// instantiates it explicitly. The column objects are built with -fno-ipa-icf,
// so identical instantiations stay separate functions and every column runs
// its own copy; scripts/check-instruction-sets.sh checks that no column's
// code calls into another column's.
#pragma once

#include <cstdint>

#include "dsp/dsp.h"

template <int32_t Index>
struct ColumnTag {
  static constexpr int32_t kIndex = Index;
};

namespace column0 {
using Column = ColumnTag<CpuVariantGeneric>;
}
namespace column1 {
using Column = ColumnTag<CpuVariantSse3>;
}
namespace column2 {
using Column = ColumnTag<CpuVariantSsse3>;
}
namespace column3 {
using Column = ColumnTag<CpuVariantSse4>;
}
