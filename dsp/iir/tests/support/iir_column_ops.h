// The IIR operations of the four columns side by side, so that one test or
// benchmark runs over every column.
#pragma once

#include <cstdint>

#include "dsp/iir/iir_state.h"

struct IirColumnOps {
  int32_t column;
  bool blockTables;  // columns 1 to 3
  int32_t (*create)(IirState**, const float*, int32_t, const float*);
  int32_t (*makeState)(IirState**, const float*, int32_t, const float*, int32_t);
  int32_t (*buildState)(IirState**, const float*, int32_t, const float*, void*, int32_t);
  int32_t (*stateSize)(int32_t, int32_t*, int32_t);
  int32_t (*process)(const float*, float*, int32_t, IirState*);
  int32_t (*processInPlace)(float*, int32_t, IirState*);
};

extern const IirColumnOps kIirColumns[4];
