// The definitions of SoaPassKernels, included only by the column files.
#pragma once

#include "dsp/core/byte_access.h"
#include "dsp/core/vector_ops.h"
#include "dsp/dsp.h"
#include "dsp/fft_sse3/soa_outputs.h"
#include "dsp/fft_sse3/soa_pass_kernels.h"
#include "dsp/fft_sse3/soa_stages.h"

namespace {

template <typename Column, bool Forward, int32_t R>
void SoaPass(const float* source, float* destination, uint64_t m, int64_t count,
             const float* twiddles) {
  const int64_t span = static_cast<int64_t>(m);
  constexpr int64_t kRecordFloats = 8 * (R - 1);
  for (int64_t group = 0; group < count; ++group) {
    const int64_t base = group * R * span;
    const float* record = twiddles;
    for (int64_t c = 0; c < span; c += 4, record += kRecordFloats) {
      StageColumn<Column, Forward, R>(source, base + c, span, record, ToWork{destination});
    }
  }
}

template <bool Aligned>
void GatherSplit(const float* re, const float* im, float* work, int64_t stride, int64_t rows,
                 int64_t width) {
  for (int64_t r = 0; r < rows; ++r) {
    const float* rowRe = re + r * stride;
    const float* rowIm = im + r * stride;
    for (int64_t p = 0; p < width; p += 8, work += 16) {
      StoreBlock(work, {LoadFloats<Aligned>(rowRe + p), LoadFloats<Aligned>(rowIm + p)});
      StoreBlock(work + 8, {LoadFloats<Aligned>(rowRe + p + 4), LoadFloats<Aligned>(rowIm + p + 4)});
    }
  }
}

template <bool Aligned>
void ScatterSplit(float* re, float* im, const float* work, int64_t stride, int64_t rows,
                  int64_t width) {
  for (int64_t r = 0; r < rows; ++r) {
    float* rowRe = re + r * stride;
    float* rowIm = im + r * stride;
    for (int64_t p = 0; p < width; p += 8, work += 16) {
      const Soa a = LoadBlock(work), b = LoadBlock(work + 8);
      StoreRow<Aligned>(rowRe + p, a.re);
      StoreRow<Aligned>(rowIm + p, a.im);
      StoreRow<Aligned>(rowRe + p + 4, b.re);
      StoreRow<Aligned>(rowIm + p + 4, b.im);
    }
  }
}

}  // namespace

template <typename Column>
void SoaPassKernels<Column>::SoaRadix2PassForward(const float* source, float* destination,
                                                  uint64_t m, int64_t count, const float* twiddles) {
  SoaPass<Column, true, 2>(source, destination, m, count, twiddles);
}
template <typename Column>
void SoaPassKernels<Column>::SoaRadix2PassInverse(const float* source, float* destination,
                                                  uint64_t m, int64_t count, const float* twiddles) {
  SoaPass<Column, false, 2>(source, destination, m, count, twiddles);
}
template <typename Column>
void SoaPassKernels<Column>::SoaRadix4PassForward(const float* source, float* destination,
                                                  uint64_t m, int64_t count, const float* twiddles) {
  SoaPass<Column, true, 4>(source, destination, m, count, twiddles);
}
template <typename Column>
void SoaPassKernels<Column>::SoaRadix4PassInverse(const float* source, float* destination,
                                                  uint64_t m, int64_t count, const float* twiddles) {
  SoaPass<Column, false, 4>(source, destination, m, count, twiddles);
}
template <typename Column>
void SoaPassKernels<Column>::SoaRadix8PassForward(const float* source, float* destination,
                                                  uint64_t m, int64_t count, const float* twiddles) {
  SoaPass<Column, true, 8>(source, destination, m, count, twiddles);
}
template <typename Column>
void SoaPassKernels<Column>::SoaRadix8PassInverse(const float* source, float* destination,
                                                  uint64_t m, int64_t count, const float* twiddles) {
  SoaPass<Column, false, 8>(source, destination, m, count, twiddles);
}

template <typename Column>
void SoaPassKernels<Column>::GatherSplitRows(const float* re, const float* im, float* work,
                                             int64_t rowStride, int64_t rows, int64_t width) {
  if (IsAligned(re, 16) && IsAligned(im, 16)) {
    GatherSplit<true>(re, im, work, rowStride, rows, width);
  } else {
    GatherSplit<false>(re, im, work, rowStride, rows, width);
  }
}

template <typename Column>
void SoaPassKernels<Column>::ScatterSplitRows(float* re, float* im, const float* work,
                                              int64_t rowStride, int64_t rows, int64_t width) {
  if (IsAligned(re, 16) && IsAligned(im, 16)) {
    ScatterSplit<true>(re, im, work, rowStride, rows, width);
  } else {
    ScatterSplit<false>(re, im, work, rowStride, rows, width);
  }
}

template <typename Column>
int32_t SoaPassKernels<Column>::CopyBytesChecked(const void* source, void* destination, int32_t n) {
  if (source == nullptr || destination == nullptr) return ErrNullPointer;
  if (n < 1) return ErrSize;
  VectorOps<Column>::CopyBytes(source, destination, n);
  return StatusOk;
}
