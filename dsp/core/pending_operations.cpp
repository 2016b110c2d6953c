/*
 * Answers every FIR, IIR and FFT call with the same constant status and reads no argument, so null
 * pointers do no harm here and a create call leaves the caller's out pointer as it was.
 */
#include "dsp/core/pending_operations.h"

namespace pending {

int32_t FirCreate(FirState**, const float*, int32_t, const float*) { return StatusNotBuilt; }
int32_t FirProcess(const float*, float*, int32_t, FirState*) { return StatusNotBuilt; }
int32_t FirDestroy(FirState*) { return StatusNotBuilt; }

int32_t IirCreate(IirState**, const float*, int32_t, const float*) { return StatusNotBuilt; }
int32_t IirProcess(const float*, float*, int32_t, IirState*) { return StatusNotBuilt; }
int32_t IirProcessInPlace(float*, int32_t, IirState*) { return StatusNotBuilt; }
int32_t IirDestroy(IirState*) { return StatusNotBuilt; }

int32_t FftCreate(FftPlanRecord**, int32_t, int32_t, int32_t) { return StatusNotBuilt; }
int32_t FftDestroy(FftPlanRecord*) { return StatusNotBuilt; }
int32_t RealFftTransform(const float*, float*, const FftPlanRecord*, uint8_t*) {
  return StatusNotBuilt;
}

// With no status to return, the caller cannot tell from the call that nothing was computed.
void RealKernel(const float*, float*) {}
void RealKernelScaled(const float*, float*, float) {}

}  // namespace pending
