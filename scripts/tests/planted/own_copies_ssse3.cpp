// Columns 2 and 3 each run their own copy.
#include "planted_column.h"

template struct Kernel<ColumnTag<2>>;
template struct Kernel<ColumnTag<3>>;
