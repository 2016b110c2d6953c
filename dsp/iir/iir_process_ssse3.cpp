// The IIR processing of columns 2 and 3, one copy per column.
#include "dsp/iir/iir_process_body.h"

template struct IirChunkProcessSet<column2::Column>;
template struct IirChunkProcessSet<column3::Column>;
