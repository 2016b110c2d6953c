#include "effectlib/kzorvosurr/render/real_split_merge.h"

#include <cmath>

#include "effectlib/kzorvosurr/modules/split_complex_kernels.h"

void FillSplitTwiddles(SplitComplexBuffer& w1, SplitComplexBuffer& w2, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const float t = (static_cast<float>(i) * -6.283185f * 0.5f) / static_cast<float>(n);
    const float s = std::sin(t);
    const float c = std::cos(t);
    w1.re[i] = (1.0f + s) / 2.0f;
    w1.im[i] = -c / 2.0f;
    w2.re[i] = (1.0f - s) / 2.0f;
    w2.im[i] = c / 2.0f;
  }
}

void PackRealPairs(SplitComplexBuffer& packed, int32_t offset, const float* samples,
                   int32_t pairs) {
  for (int32_t j = 0; j < pairs; ++j) {
    packed.re[offset + j] = samples[2 * j];
    packed.im[offset + j] = samples[2 * j + 1];
  }
}

void SplitRealSpectrum(FftHandle& fft, SplitComplexBuffer& packed, const SplitComplexBuffer& w1,
                       const SplitComplexBuffer& w2, SplitComplexBuffer& spectrum, int32_t n) {
  fft.ProcessMono(packed.re, packed.im, n);
  packed.re[n] = packed.re[0];
  packed.im[n] = packed.im[0];
  ComplexMul(spectrum, w1, packed, n);
  ComplexMacConjReversed(spectrum, w2, packed, n);
  spectrum.re[n] = packed.re[0] - packed.im[0];
  spectrum.im[n] = 0.0f;
}

void MergeRealSpectrum(const SplitComplexBuffer& spectrum, const SplitComplexBuffer& w1,
                       const SplitComplexBuffer& w2, SplitComplexBuffer& packed, int32_t n) {
  ComplexMulConj(packed, w1, spectrum, n);
  ComplexMacConjProductReversed(packed, w2, spectrum, n);
}

void InverseTransform(FftHandle& fft, SplitComplexBuffer& packed, int32_t n) {
  // The forward transform of the swapped arrays conjugates input and output.
  fft.ProcessMono(packed.im, packed.re, n);
}

void UnpackScaled(const SplitComplexBuffer& packed, int32_t offset, int32_t pairs, int32_t n,
                  float* samples) {
  const float size = static_cast<float>(n);
  for (int32_t i = 0; i < pairs; ++i) {
    samples[2 * i] = packed.re[offset + i] / size;
    samples[2 * i + 1] = packed.im[offset + i] / size;
  }
}
