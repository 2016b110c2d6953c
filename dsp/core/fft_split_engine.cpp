#include "dsp/core/fft_split_engine.h"

#include "dsp/core/fft_butterflies.h"
#include "dsp/core/fft_interleaved_kernels.h"
#include "dsp/core/fft_tables.h"
#include "dsp/core/vector_ops.h"

namespace {

// The closing radix-2 pass of an odd order: v' = v w^k, with w^(N/4 + l)
// = -i w^l so that only the first quarter of the table is read.
void Radix2Final(SplitArray x, int32_t n, const float* twiddles) {
  const int32_t half = n / 2;
  const int32_t quarter = n / 4;
  const SplitArray u = x;
  const SplitArray v = x.At(half);
  for (int32_t k = 0; k < quarter; ++k) {
    const float* w = twiddles + 6 * k;
    const Cpx v0 = k == 0 ? v.Load(0) : Forward::Mul(v.Load(k), w[0], w[1]);
    const Cpx v1 = k == 0 ? Forward::Rotate(v.Load(quarter))
                          : Forward::Rotate(Forward::Mul(v.Load(quarter + k), w[0], w[1]));
    const Cpx u0 = u.Load(k), u1 = u.Load(quarter + k);
    u.Store(k, Add(u0, v0));
    v.Store(k, Sub(u0, v0));
    u.Store(quarter + k, Add(u1, v1));
    v.Store(quarter + k, Sub(u1, v1));
  }
}

void ScaleSplit(const FftPlanRecord* plan, float* re, float* im, int32_t n) {
  if (plan->scaleForward == 0) return;
  column0::ScaleFloatsInPlace(plan->scaleFactor, re, n);
  column0::ScaleFloatsInPlace(plan->scaleFactor, im, n);
}

// 1024-point blocks, each scaled, then combined into n points.
void BlocksCombined(const FftPlanRecord* plan, float* re, float* im, int32_t n) {
  for (int32_t block = 0; block < n; block += 1024) {
    column0::SplitRadix4Passes(re + block, im + block, 1024, plan->twiddles);
    ScaleSplit(plan, re + block, im + block, 1024);
  }
  column0::SplitRadix2Combine(re, im, n, 1024, plan->combineTwiddles, 256);
}

void BitReverseInto(const float* src, float* dst, int32_t n, const int32_t* table) {
  if (src == dst) {
    column0::BitReversePairsInPlaceF32(dst, n, table);
  } else {
    column0::BitReversePairsCopyF32(src, dst, n, table);
  }
}

}  // namespace

namespace column0 {

void BitReversePairsCopyF32(const float* src, float* dst, int32_t n, const int32_t* table) {
  BitReverseCopy(src, dst, n, table);
}

void BitReversePairsInPlaceF32(float* data, int32_t n, const int32_t* table) {
  BitReverseInPlace(data, n, table);
}

void SplitRadix4Passes(float* re, float* im, int32_t n, const float* twiddles) {
  const SplitArray x{re, im};
  for (int32_t span = 4; span <= n; span *= 4) Radix4Stage<Forward>(x, n, span, twiddles);
  if ((__builtin_ctz(static_cast<uint32_t>(n)) & 1) != 0) Radix2Final(x, n, twiddles);
}

void SplitLargeFft(const FftPlanRecord* plan, const float* srcRe, const float* srcIm,
                   float* dstRe, float* dstIm, int32_t order, float* work) {
  const int32_t n = int32_t{1} << order;
  BitReverseInto(srcRe, dstRe, n, plan->bitReverseTable);
  BitReverseInto(srcIm, dstIm, n, plan->bitReverseTable);
  if (FourStepTable[order] != 0) {
    SplitFourStepFft(plan, dstRe, dstIm, order, 0, work);
  } else {
    BlocksCombined(plan, dstRe, dstIm, n);
  }
}

void SplitFourStepFft(const FftPlanRecord* plan, float* re, float* im, int32_t order,
                      int32_t depth, float* work) {
  const int32_t a = FourStepTable[order];
  const int32_t rows = int32_t{1} << a;
  const int32_t columnOrder = order - a;
  const int32_t columns = int32_t{1} << columnOrder;

  // Rows: each sub-array holds one decimated sequence in bit-reversed order.
  for (int32_t r = 0; r < rows; ++r) {
    float* rowRe = re + int64_t{r} * columns;
    float* rowIm = im + int64_t{r} * columns;
    if (columnOrder <= 10) {
      SplitRadix4Passes(rowRe, rowIm, columns, plan->twiddles);
      ScaleSplit(plan, rowRe, rowIm, columns);
    } else if (FourStepTable[columnOrder] != 0) {
      SplitFourStepFft(plan, rowRe, rowIm, columnOrder, depth + 1, work);
    } else {
      BlocksCombined(plan, rowRe, rowIm, columns);
    }
  }

  // Columns, four at a time through the work buffers; the rows lie in
  // bit-reversed order, so the column passes leave natural order.
  const float* cross = plan->crossTwiddles[depth];
  const SplitArray x{re, im};
  for (int32_t i = 0; i < columns; i += 4) {
    for (int32_t j = 0; j < rows; ++j, cross += 8) {
      for (int32_t l = 0; l < 4; ++l) {
        const Cpx v = Forward::Mul(x.Load(int64_t{j} * columns + i + l), cross[2 * l], cross[2 * l + 1]);
        InterleavedArray{work + 2 * rows * l}.Store(j, v);
      }
    }
    for (int32_t l = 0; l < 4; ++l) Radix4PassesForward(work + 2 * rows * l, rows, plan->columnTwiddles[depth]);
    for (int32_t k = 0; k < rows; ++k) {
      for (int32_t l = 0; l < 4; ++l) {
        x.Store(int64_t{k} * columns + i + l, InterleavedArray{work + 2 * rows * l}.Load(k));
      }
    }
  }
}

void SplitRadix2Combine(float* re, float* im, int32_t n, int32_t a, const float* combine,
                        int32_t strip) {
  Radix2CombinePasses<Forward>(SplitArray{re, im}, n, a, combine, strip);
}

}  // namespace column0
