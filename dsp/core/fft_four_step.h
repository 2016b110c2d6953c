// Column 0's transforms above 1024 points, written once over the array
// layout and the direction, on bit-reversed data in place. K gives the
// layout (K::Array, a SplitArray or an InterleavedArray view), the direction
// K::Dir, the single-run passes K::Passes(x, n, twiddles) of up to 1024
// points and the plan's scaling K::Scale(plan, x, n).
#pragma once

#include <cstdint>
#include <type_traits>

#include "dsp/core/fft_butterflies.h"
#include "dsp/core/fft_interleaved_kernels.h"
#include "dsp/core/fft_plan_record.h"
#include "dsp/core/fft_quads.h"
#include "dsp/core/fft_tables.h"

namespace {

template <typename K>
void FourStep(const FftPlanRecord* plan, typename K::Array x, int32_t order, int32_t depth,
              float* work);

// 1024-point blocks, each scaled, then combined into n points.
template <typename K>
void BlocksCombined(const FftPlanRecord* plan, typename K::Array x, int32_t n) {
  for (int32_t block = 0; block < n; block += 1024) {
    K::Passes(x.At(block), 1024, plan->twiddles);
    K::Scale(plan, x.At(block), 1024);
  }
  Radix2CombinePasses<typename K::Dir>(x, n, 1024, plan->combineTwiddles, 256);
}

// 2^order points into natural order and scaled: one run up to 1024 points,
// above either a four-step level (depth: its nesting) or blocks combined.
// Inlined, so that a row of a level makes no call through this dispatch.
template <typename K>
[[gnu::always_inline]] inline void WholeTransform(const FftPlanRecord* plan, typename K::Array x,
                                                  int32_t order, int32_t depth, float* work) {
  const int32_t n = int32_t{1} << order;
  if (order <= 10) {
    K::Passes(x, n, plan->twiddles);
    K::Scale(plan, x, n);
  } else if (column0::FourStepTable[order] != 0) {
    FourStep<K>(plan, x, order, depth, work);
  } else {
    BlocksCombined<K>(plan, x, n);
  }
}

// The rows, each one decimated sequence in bit-reversed order; then the
// columns four at a time through the work buffers, the four values of a row
// one Quad whose lane l goes to buffer l. The rows lie in bit-reversed
// order, so the column passes leave natural order.
template <typename K>
void FourStep(const FftPlanRecord* plan, typename K::Array x, int32_t order, int32_t depth,
              float* work) {
  using Dir = typename K::Dir;
  const int32_t a = column0::FourStepTable[order];
  const int32_t rows = int32_t{1} << a;
  const int32_t columnOrder = order - a;
  const int32_t columns = int32_t{1} << columnOrder;
  for (int32_t r = 0; r < rows; ++r) {
    WholeTransform<K>(plan, x.At(int64_t{r} * columns), columnOrder, depth + 1, work);
  }

  // The work buffers are interleaved whatever the layout of x.
  constexpr auto columnPasses =
      std::is_same_v<Dir, Forward> ? column0::Radix4PassesForward : column0::Radix4PassesInverse;
  const float* cross = plan->crossTwiddles[depth];
  float* const buffers[4] = {work, work + 2 * rows, work + 4 * rows, work + 6 * rows};
  for (int32_t i = 0; i < columns; i += 4) {
    for (int32_t j = 0; j < rows; ++j, cross += 8) {
      const Quad w = LoadQuad(cross);
      StoreLanes(Dir::Mul(LoadQuad(x, int64_t{j} * columns + i), w.re, w.im), buffers, j);
    }
    for (float* buffer : buffers) columnPasses(buffer, rows, plan->columnTwiddles[depth]);
    for (int32_t k = 0; k < rows; ++k) {
      StoreQuad(x, int64_t{k} * columns + i, LoadLanes(buffers, k));
    }
  }
}

}  // namespace
