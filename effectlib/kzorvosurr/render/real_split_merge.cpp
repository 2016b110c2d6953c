#include "effectlib/kzorvosurr/render/real_split_merge.h"

#include <algorithm>
#include <cmath>

#include "effectlib/kzorvosurr/modules/float_lanes.h"
#include "effectlib/kzorvosurr/modules/split_complex_kernels.h"

int32_t RealSplitMerge::Create(int32_t n) {
  if (Created() && n == size_) return 0;
  Release();
  if (n < 2 || n % 2 != 0) return -1;
  twiddleW1_ = SplitComplexBuffer(n);
  twiddleW2_ = SplitComplexBuffer(n);
  packed_ = SplitComplexBuffer(n + 1);
  if (twiddleW1_.n != n || twiddleW2_.n != n || packed_.n != n + 1) {
    Release();
    return -1;
  }
  for (int32_t i = 0; i < n; ++i) {
    const float t = (static_cast<float>(i) * -6.283185f * 0.5f) / static_cast<float>(n);
    // Rounded once from double precision: the C runtimes' single-precision
    // sine and cosine differ in the last place for some arguments, and the
    // module must render the same bits on every platform.
    const float s = static_cast<float>(std::sin(static_cast<double>(t)));
    const float c = static_cast<float>(std::cos(static_cast<double>(t)));
    twiddleW1_.re[i] = (1.0f + s) / 2.0f;
    twiddleW1_.im[i] = -c / 2.0f;
    twiddleW2_.re[i] = (1.0f - s) / 2.0f;
    twiddleW2_.im[i] = c / 2.0f;
  }
  size_ = n;
  return 0;
}

void RealSplitMerge::Release() {
  twiddleW1_.Release();
  twiddleW2_.Release();
  packed_.Release();
  size_ = 0;
}

bool RealSplitMerge::FitsWindow(int32_t from, int32_t count) const {
  // Positions count real samples, two per point: at size 256, from 256 with count 256 just fits.
  // Both must be even because a pair cannot be split, and the 64-bit sum cannot overflow.
  return from >= 0 && count >= 0 && from % 2 == 0 && count % 2 == 0 &&
         int64_t{from} + count <= 2 * int64_t{size_};
}

void RealSplitMerge::Pack(const float* samples, int32_t firstPair, int32_t pairs) {
  float* const re = packed_.re + firstPair;
  float* const im = packed_.im + firstPair;
  ForEachElement(pairs, [=]<typename T>(int32_t j) {
    T even, odd;
    LoadPairs(samples + 2 * j, even, odd);
    Store(re + j, even);
    Store(im + j, odd);
  });
}

int32_t RealSplitMerge::Split(FftHandle& fft, const float* first, int32_t firstCount,
                              const float* second, int32_t secondCount,
                              SplitComplexBuffer& spectrum) {
  const int32_t n = size_;
  if (!Created() || spectrum.n != BinCount() || !FitsWindow(0, firstCount) ||
      !FitsWindow(firstCount, secondCount) || (firstCount > 0 && first == nullptr) ||
      (secondCount > 0 && second == nullptr)) {
    return -1;
  }
  // Pack, zero-padded.
  const int32_t firstPairs = firstCount / 2, secondPairs = secondCount / 2;
  Pack(first, 0, firstPairs);
  Pack(second, firstPairs, secondPairs);
  std::fill(packed_.re + firstPairs + secondPairs, packed_.re + n, 0.0f);
  std::fill(packed_.im + firstPairs + secondPairs, packed_.im + n, 0.0f);

  // Transform and split.
  if (fft.ProcessMono(packed_.re, packed_.im, n) != n) return -1;
  packed_.re[n] = packed_.re[0];
  packed_.im[n] = packed_.im[0];
  ComplexMulMacConjReversed(spectrum, twiddleW1_, twiddleW2_, packed_, n);
  spectrum.re[n] = packed_.re[0] - packed_.im[0];
  spectrum.im[n] = 0.0f;
  return 0;
}

int32_t RealSplitMerge::Merge(FftHandle& fft, const SplitComplexBuffer& spectrum, int32_t from,
                              int32_t count, float* samples) {
  const int32_t n = size_;
  if (!Created() || spectrum.n != BinCount() || !FitsWindow(from, count) ||
      (count > 0 && samples == nullptr)) {
    return -1;
  }
  // Merge, then the inverse: the forward transform of the exchanged arrays
  // conjugates its input and its output.
  ComplexMulConjMacConjProductReversed(packed_, twiddleW1_, twiddleW2_, spectrum, n);
  if (fft.ProcessMono(packed_.im, packed_.re, n) != n) return -1;

  // The transform ran, so n is one of the front's sizes, a power of two: its
  // reciprocal is exact, and the product rounds the same value as the
  // quotient by n, giving its bits for every sample.
  const float reciprocal = 1.0f / static_cast<float>(n);
  const float* const re = packed_.re + from / 2;
  const float* const im = packed_.im + from / 2;
  ForEachElement(count / 2, [=]<typename T>(int32_t i) {
    const T scale = Splat<T>(reciprocal);
    StorePairs(samples + 2 * i, Load<T>(re + i) * scale, Load<T>(im + i) * scale);
  });
  return 0;
}
