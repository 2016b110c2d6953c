// The argument checks that every column's IirProcess and IirProcessInPlace
// make, in their order, before Filter runs over the samples.
#pragma once

#include <cstdint>

#include "dsp/iir/iir_state.h"

namespace {

using IirFilterSamples = void (*)(const float* src, float* dst, int32_t len, IirState* state);

template <IirFilterSamples Filter>
int32_t CheckedIirProcess(const float* src, float* dst, int32_t len, IirState* state) {
  if (state == nullptr || src == nullptr || dst == nullptr) return ErrNullPointer;
  if (len <= 0) return ErrSize;
  if (!IsIirTag(state->tag)) return ErrTagMismatch;
  Filter(src, dst, len, state);
  return StatusOk;
}

}  // namespace
