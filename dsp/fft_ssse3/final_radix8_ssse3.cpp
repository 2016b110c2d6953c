// The final radix-8 stages of columns 2 and 3, one copy per column.
#include "dsp/fft_ssse3/final_radix8.h"

#include <pmmintrin.h>

#include "dsp/core/byte_access.h"
#include "dsp/fft_sse3/soa_outputs.h"
#include "dsp/fft_sse3/soa_stages.h"

namespace {

// Group g: SoaBlock g of the eight blocks, block p twiddled with pair p of
// record g, the 8-point DFT from the 4-point DFTs of the even and the odd
// blocks, output s to row s. Everything stays in registers, so the source
// is only read (and may be the interleaved destination).
template <typename Column, bool Forward, typename Rows>
void Groups(const float* source, const Rows& rows, int64_t n, int64_t count,
            const float* twiddles) {
  // A block is n/4 SoaBlocks of eight floats, so block p starts 2 n p floats into the source; for
  // n = 64, block 3 starts at float 384.
  const int64_t blockFloats = 2 * n;
  // One step covers four columns: one SoaBlock (8 floats) of each block and one record of seven
  // 8-float pairs (56 floats). A count that is not a multiple of 4 is rounded up: count = 5 runs
  // done = 0 and 4 and so reads and writes columns 0 to 7.
  for (int64_t done = 0; done < count; done += 4, source += 8, twiddles += 56) {
    auto block = [&](int32_t p) {
      const Soa z = LoadBlock(source + p * blockFloats);
      // w^0 is 1, so block 0 has no pair in the record and pair p sits at index p - 1: block 3
      // reads its factors from float 16 of the record.
      return p == 0 ? z : Twiddled<Forward>(z, LoadBlock(twiddles + 8 * (p - 1)));
    };
    // Splitting by parity leaves two 4-point transforms; Combine8 joins them, so the order inside
    // e and o has to stay 0, 2, 4, 6 and 1, 3, 5, 7.
    Soa e[4] = {block(0), block(2), block(4), block(6)};
    Butterfly4<Forward>(e);
    Soa o[4] = {block(1), block(3), block(5), block(7)};
    Butterfly4<Forward>(o);
    Soa x[8];
    Combine8<Column, Forward>(e, o, x);
    // The stores must come after all eight loads. In place, output s lands on the SoaBlock that
    // input block s came from: for n = 64, s = 2, done = 4 both are at float 264.
    for (int64_t s = 0; s < 8; ++s) rows.Store(s * n + done, x[s]);
  }
}

template <typename Column, bool Forward>
void InterleavedOutput(const float* source, float* destination, uint64_t n, int64_t count,
                   const float* twiddles) {
  // Signed from here on, to match the signed column counter and offsets in Groups.
  const int64_t length = static_cast<int64_t>(n);
  // Only the destination's alignment picks the store form. In place the first branch is the one
  // taken, because the source has to be 16-byte aligned anyway.
  if (IsAligned(destination, 16)) {
    Groups<Column, Forward>(source, ToInterleaved<true>{destination}, length, count, twiddles);
  } else {
    Groups<Column, Forward>(source, ToInterleaved<false>{destination}, length, count, twiddles);
  }
}

template <typename Column, bool Forward>
void SplitOutput(const float* source, float* re, float* im, uint64_t n, int32_t count,
             const float* twiddles) {
  const int64_t length = static_cast<int64_t>(n);
  // One flag drives the stores to both arrays, so a single misaligned array sends the two of them
  // down the unaligned path.
  if (IsAligned(re, 16) && IsAligned(im, 16)) {
    Groups<Column, Forward>(source, ToArrays<true>{re, im}, length, count, twiddles);
  } else {
    Groups<Column, Forward>(source, ToArrays<false>{re, im}, length, count, twiddles);
  }
}

}  // namespace

// The direction is a compile-time flag passed down to the twiddle product and both butterfly
// steps, so forward and inverse read the same records.
template <typename Column>
void FinalRadix8<Column>::FinalRadix8Forward(float* source, float* destination, uint64_t n,
                                             int64_t count, const float* twiddles) {
  InterleavedOutput<Column, true>(source, destination, n, count, twiddles);
}

template <typename Column>
void FinalRadix8<Column>::FinalRadix8Inverse(float* source, float* destination, uint64_t n,
                                             int64_t count, const float* twiddles) {
  InterleavedOutput<Column, false>(source, destination, n, count, twiddles);
}

template <typename Column>
void FinalRadix8<Column>::FinalRadix8ToSplitForward(const float* source, float* destinationRe,
                                                    float* destinationIm, uint64_t n, int32_t count,
                                                    const float* twiddles) {
  SplitOutput<Column, true>(source, destinationRe, destinationIm, n, count, twiddles);
}

template <typename Column>
void FinalRadix8<Column>::FinalRadix8ToSplitInverse(const float* source, float* destinationRe,
                                                    float* destinationIm, uint64_t n, int32_t count,
                                                    const float* twiddles) {
  SplitOutput<Column, false>(source, destinationRe, destinationIm, n, count, twiddles);
}

// The header declares these two instantiations extern, so the member definitions other files link
// against are emitted here.
template struct FinalRadix8<column2::Column>;
template struct FinalRadix8<column3::Column>;
