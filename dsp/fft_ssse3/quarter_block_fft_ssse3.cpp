// The quarter-block FFT kernels of columns 2 and 3, one copy per column.
#include "dsp/fft_ssse3/quarter_block_fft.h"

#include <pmmintrin.h>

#include "dsp/core/byte_access.h"
#include "dsp/fft_sse3/soa_outputs.h"
#include "dsp/fft_sse3/soa_stage_plan.h"
#include "dsp/fft_sse3/soa_stages.h"

namespace {

// Four consecutive values, lane t holding value t: from interleaved pairs,
// or from the two arrays.
template <bool Aligned>
struct InterleavedSource {
  // Positions given to Values count complex values, so the float offset is twice that: value 5
  // starts at float 10.
  const float* x;
  Soa Values(int64_t at) const {
    // With low = r0 i0 r1 i1 and high = r2 i2 r3 i3, the first shuffle keeps the even lanes, r0 r1
    // r2 r3, and the second the odd ones, i0 i1 i2 i3.
    const __m128 low = LoadFloats<Aligned>(x + 2 * at), high = LoadFloats<Aligned>(x + 2 * at + 4);
    return {_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)),
            _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1))};
  }
};

// One flag covers both arrays, so Aligned may be true only when re and im are both on a 16-byte
// boundary.
template <bool Aligned>
struct SplitSource {
  const float* re;
  const float* im;
  Soa Values(int64_t at) const { return {LoadFloats<Aligned>(re + at), LoadFloats<Aligned>(im + at)}; }
};

// The first pass of all four blocks: visit j takes the values p + t + u 2n
// (t, u = 0..3) of the 8n, p = 8 rev_(m-2)(j) (4 times table entry j), which
// are z_t[rev(j) + u n/4]; lane t's 4-point DFT becomes SoaBlock j of block
// t. The pass ends at the table's closing 0.
template <typename Column, bool Forward, typename Source>
void FirstPass(const Source& source, int64_t n, const int32_t* table, float* area) {
  const int64_t blockFloats = 2 * n;
  // Visit 0 has p = 0 without a lookup, so reading starts at the table's second entry.
  const int32_t* entry = table + 1;
  int64_t p = 0;
  for (float* block = area;; block += 8) {
    // p is a multiple of 8 and a load takes four values, which leaves positions 4 to 7 of each
    // eight for a second call with the source moved on by four values. For n = 64 the largest p is
    // 120, and the last value read is 120 + 384 + 3 = 507 of 512.
    Soa t[4] = {source.Values(p), source.Values(p + 2 * n), source.Values(p + 4 * n),
                source.Values(p + 6 * n)};
    Butterfly4<Forward>(t);
    // After the butterfly, t[k] holds output k of the four transforms side by side. The transposes
    // rewrite their arguments so that r0 and i0 hold the four outputs of lane 0, r1 and i1 those
    // of lane 1, and so on, ready for separate blocks.
    __m128 r0 = t[0].re, r1 = t[1].re, r2 = t[2].re, r3 = t[3].re;
    __m128 i0 = t[0].im, i1 = t[1].im, i2 = t[2].im, i3 = t[3].im;
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    _MM_TRANSPOSE4_PS(i0, i1, i2, i3);
    StoreBlock(block, {r0, i0});
    StoreBlock(block + blockFloats, {r1, i1});
    StoreBlock(block + 2 * blockFloats, {r2, i2});
    StoreBlock(block + 3 * blockFloats, {r3, i3});
    // Only visit 0 reverses to position 0, so a 0 can mark the end. For n = 64, visit 1 has
    // rev_4(1) = 8, table entry 16 and p = 64.
    const int32_t next = *entry++;
    if (next == 0) break;
    p = 4 * int64_t{next};
  }
}

// The stages of each block in turn, the last into the destination's block.
template <typename Column, bool Forward>
void BlockStages(float* area, float* destination, int64_t n, const float* twiddles) {
  // Blocks lie 8n bytes apart, a multiple of 16, so the first block's alignment holds for the
  // other three.
  const bool aligned = IsAligned(destination, 16);
  for (int64_t t = 0; t < 4; ++t) {
    float* block = area + 2 * n * t;
    const LastStage last = RunMiddleStages<Column, Forward>(block, n, twiddles);
    float* out = destination + 2 * n * t;
    if (aligned) {
      RunLastStage<Column, Forward>(block, n, last, ToBlocks<true>{out});
    } else {
      RunLastStage<Column, Forward>(block, n, last, ToBlocks<false>{out});
    }
  }
}

template <typename Column, bool Forward>
void Interleaved(const float* source, float* destination, uint64_t count, const float* twiddles,
                 const int32_t* table, float* work) {
  const int64_t n = static_cast<int64_t>(count);
  // The first pass must not write over its own source: for n = 64, visit 0 stores block 1 at
  // values 64..67, which visit 1 has yet to read. In place, or with an unaligned destination, the
  // stages therefore run in work, which needs room for 8n floats.
  float* area = destination != source && IsAligned(destination, 16) ? destination : work;
  if (IsAligned(source, 16)) {
    FirstPass<Column, Forward>(InterleavedSource<true>{source}, n, table, area);
  } else {
    FirstPass<Column, Forward>(InterleavedSource<false>{source}, n, table, area);
  }
  BlockStages<Column, Forward>(area, destination, n, twiddles);
}

// There is no work buffer here: the stages run in the destination itself, so it must not overlap
// re or im.
template <typename Column, bool Forward>
void Split(const float* re, const float* im, float* destination, uint64_t count,
           const float* twiddles, const int32_t* table) {
  const int64_t n = static_cast<int64_t>(count);
  if (IsAligned(re, 16) && IsAligned(im, 16)) {
    FirstPass<Column, Forward>(SplitSource<true>{re, im}, n, table, destination);
  } else {
    FirstPass<Column, Forward>(SplitSource<false>{re, im}, n, table, destination);
  }
  BlockStages<Column, Forward>(destination, destination, n, twiddles);
}

}  // namespace

// One call gives four of the eight n-point transforms, 8n floats. The other four take a second
// call with the source 8 floats on and the destination 8n floats on.
template <typename Column>
void QuarterBlockFft<Column>::QuarterBlockFftForward(const float* source, float* destination,
                                                     uint64_t n, const float* twiddles,
                                                     const int32_t* bitReverseTable, float* work) {
  Interleaved<Column, true>(source, destination, n, twiddles, bitReverseTable, work);
}

template <typename Column>
void QuarterBlockFft<Column>::QuarterBlockFftInverse(const float* source, float* destination,
                                                     uint64_t n, const float* twiddles,
                                                     const int32_t* bitReverseTable, float* work) {
  Interleaved<Column, false>(source, destination, n, twiddles, bitReverseTable, work);
}

// For the second call both source arrays move on by 4 floats, not 8, since a value is one float in
// each.
template <typename Column>
void QuarterBlockFft<Column>::SplitQuarterBlockFftForward(const float* sourceRe,
                                                          const float* sourceIm,
                                                          float* destination, uint64_t n,
                                                          const float* twiddles,
                                                          const int32_t* bitReverseTable) {
  Split<Column, true>(sourceRe, sourceIm, destination, n, twiddles, bitReverseTable);
}

template <typename Column>
void QuarterBlockFft<Column>::SplitQuarterBlockFftInverse(const float* sourceRe,
                                                          const float* sourceIm,
                                                          float* destination, uint64_t n,
                                                          const float* twiddles,
                                                          const int32_t* bitReverseTable) {
  Split<Column, false>(sourceRe, sourceIm, destination, n, twiddles, bitReverseTable);
}

// The member definitions are in this source file, so other objects can link only to the columns
// instantiated here.
template struct QuarterBlockFft<column2::Column>;
template struct QuarterBlockFft<column3::Column>;
