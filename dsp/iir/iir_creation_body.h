// The one body of the IIR builders, instantiated by each column's file for
// that column: sizing, laying out, normalising the taps and the create call.
#pragma once

#include <cstdint>
#include <limits>

#include "dsp/core/aligned_alloc.h"
#include "dsp/iir/iir_column_traits.h"
#include "dsp/iir/iir_create.h"
#include "dsp/iir/iir_state.h"

namespace {

template <bool BlockTables>
int32_t IirStateSizeFor(int32_t order, int32_t* byteCount, int32_t tag) {
  const int64_t bytes = IirAreasFor(order, tag, BlockTables).BlockBytes();
  if (bytes > std::numeric_limits<int32_t>::max()) return ErrNoMemory;
  *byteCount = static_cast<int32_t>(bytes);
  return StatusOk;
}

template <typename T>
T* TakeArea(uint8_t*& at, int64_t bytes) {
  T* area = reinterpret_cast<T*>(at);
  at += bytes;
  return area;
}

// The look-ahead rows: with c_j = -a(j+1)/a0 (0 for j >= N), row j lane t is
// the weight of y[m-1-j] in y[m+t]; the three rows after them weigh the
// numerator values w[m..m+2]. Lane t of row j is c_0 times lane t-1 plus the
// older lanes' terms plus c_(j+t), built up one lane at a time over all rows
// in this fixed order. One copy per column.
template <typename Column>
void FillLookAheadRows(const float* taps, int32_t n, float r, float* rows) {
  const auto row = [rows](int32_t j) { return rows + 4 * int64_t{j}; };
  for (int32_t j = 0; j < n; ++j) row(j)[0] = taps[n + 2 + j] * (0.0f - r);
  const float c0 = n >= 1 ? row(0)[0] : 0.0f;
  for (int32_t j = 0; j < n; ++j) row(j)[1] = c0 * row(j)[0];
  const float c1 = n >= 2 ? row(1)[0] : 0.0f;
  const float c2 = n >= 3 ? row(2)[0] : 0.0f;
  for (int32_t j = 0; j + 2 <= n; ++j) row(j)[1] += row(j + 1)[0];
  for (int32_t j = 0; j < n; ++j) row(j)[2] = row(j)[1] * c0 + c1 * row(j)[0];
  for (int32_t j = 0; j + 3 <= n; ++j) row(j)[2] += row(j + 2)[0];
  for (int32_t j = 0; j < n; ++j) row(j)[3] = (row(j)[2] * c0 + c1 * row(j)[1]) + c2 * row(j)[0];
  for (int32_t j = 0; j + 4 <= n; ++j) row(j)[3] += row(j + 3)[0];
  // h1..h3, the recursion's impulse response after its leading 1. An order-0
  // record (which only a direct build makes) has no feedback: its row 0 is
  // the first of these rows and not yet written.
  const float h1 = n >= 1 ? row(0)[0] : 0.0f;
  const float h2 = n >= 1 ? row(0)[1] : 0.0f;
  const float h3 = n >= 1 ? row(0)[2] : 0.0f;
  const float tail[3][4] = {{1.0f, h1, h2, h3}, {0.0f, 1.0f, h1, h2}, {0.0f, 0.0f, 1.0f, h1}};
  for (int32_t t = 0; t < 3; ++t) {
    for (int32_t lane = 0; lane < 4; ++lane) row(n + t)[lane] = tail[t][lane];
  }
}

}  // namespace

template <typename Column>
int32_t IirCreationOps<Column>::IirNormaliseTaps(const float* taps, IirState* state) {
  const int32_t n = state->order;
  const float a0 = taps[n + 1];
  if (a0 == 0.0f) return ErrZeroLeadingCoefficient;
  // Every coefficient is the tap times the reciprocal, never a quotient.
  const float r = 1.0f / a0;
  float* coefficients = state->coefficients;
  coefficients[0] = taps[0] * r;
  for (int32_t i = 1; i <= n; ++i) {
    coefficients[i] = taps[i] * r;
    coefficients[n + i] = taps[n + 1 + i] * r;
  }
  if constexpr (IirColumnTraits<Column>::kBlockTables) {
    for (int32_t k = 0; k <= n; ++k) {
      const float b = taps[k] * r;
      for (int32_t lane = 0; lane < 4; ++lane) state->tapsX4[4 * int64_t{k} + lane] = b;
    }
    FillLookAheadRows<Column>(taps, n, r, state->lookAheadRows);
  }
  return StatusOk;
}

template <typename Column>
int32_t IirCreationOps<Column>::IirBuildState(IirState** out, const float* taps, int32_t order,
                                              const float* delayLine, void* memory, int32_t tag) {
  using Traits = IirColumnTraits<Column>;
  const IirStateAreas areas = IirAreasFor(order, tag, Traits::kBlockTables);
  uint8_t* at = static_cast<uint8_t*>(memory);
  at += (16 - (reinterpret_cast<uintptr_t>(at) & 15)) & 15;
  IirState* state = TakeArea<IirState>(at, IirRecordBytes);
  *state = IirState{};
  state->tag = tag;
  state->order = order;
  state->coefficients = TakeArea<float>(at, areas.coefficients);
  state->delayLine = TakeArea<float>(at, areas.delayLine);
  if (areas.stepTable != 0) state->stepTable = TakeArea<float>(at, areas.stepTable);

  if (order > 0) {
    if (delayLine != nullptr) {
      Traits::Vector::CopyFloats(delayLine, state->delayLine, order);
    } else {
      Traits::Vector::ZeroFloats(state->delayLine, order);
    }
  }
  state->delayLine[order] = 0.0f;

  if constexpr (Traits::kBlockTables) {
    state->tapsX4 = TakeArea<float>(at, areas.tapsX4);
    state->lookAheadRows = TakeArea<float>(at, areas.lookAheadRows);
    state->workBuffer = TakeArea<float>(at, IirWorkBufferBytes);
    if (tag != IirTagOrderN) state->secondBuffer = TakeArea<float>(at, IirWorkBufferBytes);
  }
  *out = state;
  return IirNormaliseTaps(taps, state);
}

template <typename Column>
int32_t IirCreationOps<Column>::IirMakeState(IirState** out, const float* taps, int32_t order,
                                             const float* delayLine, int32_t tag) {
  int32_t bytes = 0;
  const int32_t sized = IirColumnTraits<Column>::StateSize(order, &bytes, tag);
  if (sized != StatusOk) return sized;
  void* block = AlignedAlloc(bytes);
  if (block == nullptr) return ErrNoMemory;
  IirState* state = nullptr;
  const int32_t status = IirBuildState(&state, taps, order, delayLine, block, tag);
  if (status != StatusOk) {
    column0::AlignedFree(block);
    return status;
  }
  state->owned = 1;
  *out = state;
  return status;
}

template <typename Column>
int32_t IirCreationOps<Column>::IirCreate(IirState** out, const float* taps, int32_t order,
                                          const float* delayLine) {
  if (taps == nullptr || out == nullptr) return ErrNullPointer;
  if (order <= 0) return ErrIirOrder;
  return IirMakeState(out, taps, order, delayLine, IirTagOrderN);
}
