// The definitions of SoaPassKernels, included only by the column files.
#pragma once

#include "dsp/core/byte_access.h"
#include "dsp/core/vector_ops.h"
#include "dsp/dsp.h"
#include "dsp/fft_sse3/soa_outputs.h"
#include "dsp/fft_sse3/soa_pass_kernels.h"
#include "dsp/fft_sse3/soa_stages.h"

namespace {

// Runs the radix passes on block buffers and moves strips of rows into and out of the compact work
// buffer. The pass methods fix radix and direction, the gather and scatter methods test alignment,
// and each hands over to a template loop. Gathering packs the rows without gaps and scattering
// walks the work buffer in the same order, so both need the same rows and width.
template <typename Column, bool Forward, int32_t R>
void SoaPass(const float* source, float* destination, uint64_t m, int64_t count,
             const float* twiddles) {
  const int64_t span = static_cast<int64_t>(m);
  constexpr int64_t kRecordFloats = 8 * (R - 1);
  for (int64_t group = 0; group < count; ++group) {
    const int64_t base = group * R * span;
    // Each group starts again at the first record, since the factors depend on the position c
    // inside a sub-transform, not on the group.
    const float* record = twiddles;
    for (int64_t c = 0; c < span; c += 4, record += kRecordFloats) {
      // StageColumn loads all R blocks before it stores the first, so destination may equal
      // source. With R = 4 and m = 8, group 1 has base 32, and its turn c = 4 reads and writes the
      // blocks at elements 36, 44, 52 and 60 with the record at float 24.
      StageColumn<Column, Forward, R>(source, base + c, span, record, ToWork{destination});
    }
  }
}

// Turns eight points into two blocks, 16 floats, per turn. The work pointer runs on from row to
// row, so row r starts at float 2 r width; a width that is not a multiple of 8 would read beyond
// the strip and shift the later rows.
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

// Undoes GatherSplit block for block; without alignment StoreRow writes each vector as two 8-byte
// halves.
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

// Rows of interleaved data held as SoaBlocks (row r at floats 2 M r), 64
// bytes per step.
template <bool Aligned>
void GatherBlockRows(const float* source, float* work, int64_t stride, int64_t rows,
                       int64_t width) {
  for (int64_t r = 0; r < rows; ++r) {
    const float* row = source + 2 * r * stride;
    for (int64_t f = 0; f < 2 * width; f += 16, work += 16) {
      for (int32_t j = 0; j < 16; j += 4) _mm_store_ps(work + j, LoadFloats<Aligned>(row + f + j));
    }
  }
}

template <bool Aligned, bool Interleave>
void ScatterBlockRows(float* destination, const float* work, int64_t stride, int64_t rows,
                        int64_t width) {
  for (int64_t r = 0; r < rows; ++r) {
    float* row = destination + 2 * r * stride;
    for (int64_t f = 0; f < 2 * width; f += 8, work += 8) {
      const Soa v = LoadBlock(work);
      if constexpr (Interleave) {
        // For real parts a b c d and imaginary parts e f g h, the low unpack gives a e b f (points
        // 0 and 1) and the high one c g d h (points 2 and 3).
        StoreRow<Aligned>(row + f, _mm_unpacklo_ps(v.re, v.im));
        StoreRow<Aligned>(row + f + 4, _mm_unpackhi_ps(v.re, v.im));
      } else {
        StoreRow<Aligned>(row + f, v.re);
        StoreRow<Aligned>(row + f + 4, v.im);
      }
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
// The segments lie in bit-reversed order: segment 1 holds residue 2 and takes the record's second
// factor block, segment 2 holds residue 1 and takes the first.
template <typename Column>
void SoaPassKernels<Column>::SoaRadix4PassForward(const float* source, float* destination,
                                                  uint64_t m, int64_t count, const float* twiddles) {
  SoaPass<Column, true, 4>(source, destination, m, count, twiddles);
}
// Reads the same records as the forward pass: the conjugation and the opposite rotation by i
// happen inside the butterflies, so one table serves both directions.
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
void SoaPassKernels<Column>::GatherRows(const float* source, float* work, int64_t rowStride,
                                        int64_t rows, int64_t width) {
  // Only the address of row 0 is tested. Rows lie 8 rowStride bytes apart, so the aligned loads,
  // which fault off a 16-byte boundary, need an even rowStride.
  if (IsAligned(source, 16)) {
    GatherBlockRows<true>(source, work, rowStride, rows, width);
  } else {
    GatherBlockRows<false>(source, work, rowStride, rows, width);
  }
}

template <typename Column>
void SoaPassKernels<Column>::ScatterRows(float* destination, const float* work, int64_t rowStride,
                                         int64_t rows, int64_t width, int32_t interleave) {
  const bool aligned = IsAligned(destination, 16);
  if (interleave == 1) {
    if (aligned) {
      ScatterBlockRows<true, true>(destination, work, rowStride, rows, width);
    } else {
      ScatterBlockRows<false, true>(destination, work, rowStride, rows, width);
    }
  } else if (aligned) {
    ScatterBlockRows<true, false>(destination, work, rowStride, rows, width);
  } else {
    ScatterBlockRows<false, false>(destination, work, rowStride, rows, width);
  }
}

template <typename Column>
void SoaPassKernels<Column>::GatherSplitRows(const float* re, const float* im, float* work,
                                             int64_t rowStride, int64_t rows, int64_t width) {
  // One flag covers both arrays, so a single misaligned one sends both to the unaligned loads.
  // Rows here are 4 rowStride bytes apart, so the aligned path needs rowStride to be a multiple of
  // 4.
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
  // Pointers are tested before the size, so a null pointer with n = 0 gives ErrNullPointer; either
  // error returns before anything is copied.
  if (source == nullptr || destination == nullptr) return ErrNullPointer;
  if (n < 1) return ErrSize;
  VectorOps<Column>::CopyBytes(source, destination, n);
  return StatusOk;
}
