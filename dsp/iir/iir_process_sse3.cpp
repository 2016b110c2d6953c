// Column 1's IIR processing.
#include "dsp/iir/iir_process_body.h"

template struct IirChunkProcessSet<column1::Column>;
