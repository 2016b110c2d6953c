/*
 * Executes CPUID through the compiler's macro and returns the four unsigned register values as
 * int32_t, bit patterns unchanged.
 */
#include <cpuid.h>

#include "dsp/core/cpuid.h"

void CpuidInstruction(int32_t out[4], int32_t leaf, int32_t subLeaf) {
  unsigned int a = 0, b = 0, c = 0, d = 0;
  __cpuid_count(static_cast<unsigned int>(leaf), static_cast<unsigned int>(subLeaf), a,
                b, c, d);
  out[0] = static_cast<int32_t>(a);
  out[1] = static_cast<int32_t>(b);
  out[2] = static_cast<int32_t>(c);
  out[3] = static_cast<int32_t>(d);
}
