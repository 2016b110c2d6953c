/*
 * Forwards each query, arguments unchanged, to the real instruction wrapper.
 */
#include "dsp/core/cpuid.h"

void CpuidQuery(int32_t out[4], int32_t leaf, int32_t subLeaf) {
  CpuidInstruction(out, leaf, subLeaf);
}
