// Column 3's function is a lone jump to column 2's copy, which lives in a
// section of its own.
#include "planted_column.h"

template struct Kernel<ColumnTag<2>>;

template <>
int32_t Kernel<ColumnTag<3>>::Step(int32_t x) {
  return Kernel<ColumnTag<2>>::Step(x);
}
