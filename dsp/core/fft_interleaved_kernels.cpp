#include "dsp/core/fft_interleaved_kernels.h"

#include "dsp/core/fft_butterflies.h"
#include "dsp/core/fft_tables.h"
#include "dsp/core/vector_ops.h"

namespace {

// The radix-4 stages on interleaved data: span 4, then for odd log2 n one
// radix-2 stage of span 8, then radix-4 stages up to n.
template <typename Dir>
void Radix4Passes(float* data, int32_t n, const float* twiddles) {
  const InterleavedArray x{data};
  Radix4Stage<Dir>(x, n, 4, twiddles);
  int32_t span = 16;
  if ((__builtin_ctz(static_cast<uint32_t>(n)) & 1) != 0) {
    const float g = twiddles[6 * (n / 8)];
    const float h = twiddles[6 * (n / 8) + 1];
    for (int32_t group = 0; group < n; group += 8) {
      const InterleavedArray u = x.At(group);
      const InterleavedArray v = x.At(group + 4);
      const Cpx v0 = v.Load(0);
      const Cpx v1 = Dir::Eighth(v.Load(1), g);
      const Cpx v2 = Dir::Rotate(v.Load(2));
      const Cpx v3 = Dir::ThreeEighths(v.Load(3), h);
      const Cpx u0 = u.Load(0), u1 = u.Load(1), u2 = u.Load(2), u3 = u.Load(3);
      u.Store(0, Add(u0, v0)), v.Store(0, Sub(u0, v0));
      u.Store(1, Add(u1, v1)), v.Store(1, Sub(u1, v1));
      u.Store(2, Add(u2, v2)), v.Store(2, Sub(u2, v2));
      u.Store(3, Add(u3, v3)), v.Store(3, Sub(u3, v3));
    }
    span = 32;
  }
  for (; span <= n; span *= 4) Radix4Stage<Dir>(x, n, span, twiddles);
}

struct ForwardKernels {
  using Dir = Forward;
  static int32_t Scaled(const FftPlanRecord* plan) { return plan->scaleForward; }
  static void Passes(float* data, int32_t n, const float* w) { Radix4Passes<Forward>(data, n, w); }
};

struct InverseKernels {
  using Dir = Inverse;
  static int32_t Scaled(const FftPlanRecord* plan) { return plan->scaleInverse; }
  static void Passes(float* data, int32_t n, const float* w) { Radix4Passes<Inverse>(data, n, w); }
};

// 1024-value blocks, each scaled when the direction says so, then combined.
template <typename K>
void BlocksCombined(const FftPlanRecord* plan, float* data, int32_t n) {
  for (int32_t block = 0; block < n; block += 1024) {
    float* b = data + 2 * block;
    K::Passes(b, 1024, plan->twiddles);
    if (K::Scaled(plan) != 0) column0::Vector::ScaleFloatsInPlace(plan->scaleFactor, b, 2048);
  }
  Radix2CombinePasses<typename K::Dir>(InterleavedArray{data}, n, 1024, plan->combineTwiddles, 256);
}

template <typename K>
void FourStep(const FftPlanRecord* plan, float* data, int32_t order, int32_t depth, float* work) {
  const int32_t a = column0::FourStepTable[order];
  const int32_t rows = int32_t{1} << a;
  const int32_t columnOrder = order - a;
  const int32_t columns = int32_t{1} << columnOrder;

  for (int32_t r = 0; r < rows; ++r) {
    float* row = data + 2 * int64_t{r} * columns;
    if (columnOrder <= 10) {
      K::Passes(row, columns, plan->twiddles);
      if (K::Scaled(plan) != 0) column0::Vector::ScaleFloatsInPlace(plan->scaleFactor, row, 2 * columns);
    } else if (column0::FourStepTable[columnOrder] != 0) {
      FourStep<K>(plan, row, columnOrder, depth + 1, work);
    } else {
      BlocksCombined<K>(plan, row, columns);
    }
  }

  const float* cross = plan->crossTwiddles[depth];
  const InterleavedArray x{data};
  for (int32_t i = 0; i < columns; i += 4) {
    for (int32_t j = 0; j < rows; ++j, cross += 8) {
      for (int32_t l = 0; l < 4; ++l) {
        const Cpx v = K::Dir::Mul(x.Load(int64_t{j} * columns + i + l), cross[2 * l], cross[2 * l + 1]);
        InterleavedArray{work + 2 * rows * l}.Store(j, v);
      }
    }
    for (int32_t l = 0; l < 4; ++l) K::Passes(work + 2 * rows * l, rows, plan->columnTwiddles[depth]);
    for (int32_t k = 0; k < rows; ++k) {
      for (int32_t l = 0; l < 4; ++l) {
        x.Store(int64_t{k} * columns + i + l, InterleavedArray{work + 2 * rows * l}.Load(k));
      }
    }
  }
}

template <typename K>
void LargeFft(const FftPlanRecord* plan, const float* src, float* dst, int32_t order, float* work) {
  const int32_t n = int32_t{1} << order;
  if (src == dst) {
    column0::BitReversePairsInPlaceCF32(dst, n, plan->bitReverseTable);
  } else {
    column0::BitReversePairsCopyCF32(src, dst, n, plan->bitReverseTable);
  }
  if (column0::FourStepTable[order] != 0) {
    FourStep<K>(plan, dst, order, 0, work);
  } else {
    BlocksCombined<K>(plan, dst, n);
  }
}

const Cpx* AsComplex(const float* p) { return reinterpret_cast<const Cpx*>(p); }
Cpx* AsComplex(float* p) { return reinterpret_cast<Cpx*>(p); }

}  // namespace

namespace column0 {

void BitReversePairsCopyCF32(const float* src, float* dst, int32_t n, const int32_t* table) {
  BitReverseCopy(AsComplex(src), AsComplex(dst), n, table);
}

void BitReversePairsInPlaceCF32(float* data, int32_t n, const int32_t* table) {
  BitReverseInPlace(AsComplex(data), n, table);
}

void Radix4PassesForward(float* data, int32_t n, const float* twiddles) {
  Radix4Passes<Forward>(data, n, twiddles);
}

void Radix4PassesInverse(float* data, int32_t n, const float* twiddles) {
  Radix4Passes<Inverse>(data, n, twiddles);
}

void LargeFftForward(const FftPlanRecord* plan, const float* src, float* dst, int32_t order,
                     float* work) {
  LargeFft<ForwardKernels>(plan, src, dst, order, work);
}

void LargeFftInverse(const FftPlanRecord* plan, const float* src, float* dst, int32_t order,
                     float* work) {
  LargeFft<InverseKernels>(plan, src, dst, order, work);
}

void FourStepFftForward(const FftPlanRecord* plan, float* data, int32_t order, int32_t depth,
                        float* work) {
  FourStep<ForwardKernels>(plan, data, order, depth, work);
}

void FourStepFftInverse(const FftPlanRecord* plan, float* data, int32_t order, int32_t depth,
                        float* work) {
  FourStep<InverseKernels>(plan, data, order, depth, work);
}

void Radix2CombineForward(float* data, int32_t n, int32_t a, const float* combine, int32_t strip) {
  Radix2CombinePasses<Forward>(InterleavedArray{data}, n, a, combine, strip);
}

void Radix2CombineInverse(float* data, int32_t n, int32_t a, const float* combine, int32_t strip) {
  Radix2CombinePasses<Inverse>(InterleavedArray{data}, n, a, combine, strip);
}

}  // namespace column0
