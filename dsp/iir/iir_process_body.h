// The one body of IirProcess and IirProcessInPlace for columns 1 to 3,
// instantiated by each of those columns over its own float kernels.
//
// In place is safe on every path: a block path takes the whole chunk's
// numerator before it writes an output, and the delay rebuild reads the
// chunk's last N (or 2) inputs, which no output has overwritten yet since the
// chunk is longer than four times the order; the sample paths read each
// sample before writing it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "dsp/core/float_access.h"
#include "dsp/iir/iir_column_traits.h"
#include "dsp/iir/iir_float_kernels.h"
#include "dsp/iir/iir_process.h"
#include "dsp/iir/iir_process_checks.h"
#include "dsp/iir/iir_state.h"

namespace {

template <typename Column>
struct IirChunkFilter {
  using Kernels = IirFloatKernelSet<Column>;

  static void OrderNChunk(const float* x, float* y, int32_t n, IirState* state) {
    const int32_t order = state->order;
    if (order == 0) {
      IirColumnTraits<Column>::Vector::ScaleFloats(x, state->tapsX4[0], y, n);
      return;
    }
    if (n <= 4 * order) {
      for (int32_t i = 0; i < n; ++i) {
        const float sample = LoadF32(x + i);
        Kernels::IirStep(&sample, y + i, state);
      }
      return;
    }
    const float* b = state->coefficients;
    const float* a = b + order;
    float* d = state->delayLine;
    // Numerators of outputs N..n-1 from the chunk's own inputs.
    Kernels::IirBlockNumerator(x, state->workBuffer, n - order, state->tapsX4, order);
    // Outputs 0..N-1 from the delay line the previous chunk left.
    for (int32_t i = 0; i < order; ++i) {
      const float sample = LoadF32(x + i);
      Kernels::IirStep(&sample, y + i, state);
    }
    // The new delay line: the last N inputs' part, oldest input first ...
    for (int32_t i = 0; i < order; ++i) {
      float cell = 0.0f;
      for (int32_t j = 0; j < order - i; ++j)
        cell = cell + b[order - j] * LoadF32(x + n - order + i + j);
      d[i] = cell;
    }
    Kernels::IirBlockRecursion(state->workBuffer, y, n - order, state->lookAheadRows, order);
    // ... then the last N outputs' part.
    for (int32_t i = 0; i < order; ++i) {
      for (int32_t j = 0; j < order - i; ++j)
        d[i] = d[i] - a[order - j] * LoadF32(y + n - order + i + j);
    }
  }

  // Section by section over the whole chunk; each later section reads and
  // overwrites the output of the one before. A cascade of no sections passes
  // the samples through, as in column 0.
  static void CascadeChunk(const float* x, float* y, int32_t n, IirState* state) {
    const int32_t sections = state->sectionCount;
    if (sections == 0) {
      if (x != y) IirColumnTraits<Column>::Vector::CopyFloats(x, y, n);
      return;
    }
    if (n <= 4 * sections) {
      for (int32_t i = 0; i < n; ++i) {
        const float sample = LoadF32(x + i);
        Kernels::BiquadStep(&sample, y + i, state);
      }
      return;
    }
    const float* in = x;
    for (int32_t s = 0; s < sections; ++s, in = y) {
      const float* taps = state->tapsX4 + 12 * int64_t{s};
      const float* rows = state->lookAheadRows + 20 * int64_t{s};
      const float a1 = state->coefficients[5 * int64_t{s} + 3];
      const float b0 = taps[0], b1 = taps[4], b2 = taps[8];
      const float r0 = rows[0], r1 = rows[4];
      float* d = state->delayLine + 2 * int64_t{s};
      Kernels::BiquadBlockNumerator(in, state->workBuffer, n - 2, taps);
      const float x0 = LoadF32(in), x1 = LoadF32(in + 1);
      const float y0 = b0 * x0 + d[0];
      const float y1 = ((d[1] - a1 * y0) + b0 * x1) + b1 * x0;
      StoreF32(y, y0);
      StoreF32(y + 1, y1);
      const float last = LoadF32(in + n - 1);
      d[0] = b2 * LoadF32(in + n - 2) + b1 * last;
      d[1] = b2 * last;
      Kernels::BiquadBlockRecursion(state->workBuffer, y, n - 2, rows);
      const float yLast = LoadF32(y + n - 1);
      d[0] = (r1 * LoadF32(y + n - 2) + r0 * yLast) + d[0];
      d[1] = r1 * yLast + d[1];
    }
  }

  static void Filter(const float* src, float* dst, int32_t len, IirState* state) {
    for (int32_t done = 0; done < len;) {
      const int32_t n = std::min(len - done, IirChunkSamples);
      if (state->tag == IirTagOrderN) {
        OrderNChunk(src + done, dst + done, n, state);
      } else {
        CascadeChunk(src + done, dst + done, n, state);
      }
      done += n;
    }
  }
};

}  // namespace

template <typename Column>
int32_t IirChunkProcessSet<Column>::IirProcess(const float* src, float* dst, int32_t len,
                                               IirState* state) {
  return CheckedIirProcess<IirChunkFilter<Column>::Filter>(src, dst, len, state);
}

template <typename Column>
int32_t IirChunkProcessSet<Column>::IirProcessInPlace(float* data, int32_t len, IirState* state) {
  return CheckedIirProcess<IirChunkFilter<Column>::Filter>(data, data, len, state);
}
