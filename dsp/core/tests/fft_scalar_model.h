// Column 0's forward complex transform computed again one butterfly at a
// time in plain scalar code, from the plan's tables and stage plan: the same
// single-precision operations on the same operands, so every output float
// must equal the library's bit for bit. It shares no code with the library.
#pragma once

#include <cstdint>

#include "dsp/core/fft_plan_record.h"

namespace fft_scalar_model {

// dst = the transform of src under a column-0 complex plan (any order, any
// scale option); the destination arrays must not overlap the sources.
void Forward(const FftPlanRecord* plan, const float* srcRe, const float* srcIm, float* dstRe,
             float* dstIm);

}  // namespace fft_scalar_model
