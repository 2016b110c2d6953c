// The final radix-8 stages of columns 2 and 3, one copy per column.
#include "dsp/fft_ssse3/final_radix8.h"

#include <pmmintrin.h>

#include "dsp/core/byte_access.h"
#include "dsp/fft_sse3/soa_stages.h"

namespace {

// Row s of the output, four values from column 4g on: interleaved pairs, or
// one vector in each array.
template <bool Aligned>
struct InterleavedRows {
  float* x;
  void Store(int64_t at, Soa v) const {
    const __m128 low = _mm_unpacklo_ps(v.re, v.im), high = _mm_unpackhi_ps(v.re, v.im);
    if constexpr (Aligned) {
      _mm_store_ps(x + 2 * at, low);
      _mm_store_ps(x + 2 * at + 4, high);
    } else {
      _mm_storeu_ps(x + 2 * at, low);
      _mm_storeu_ps(x + 2 * at + 4, high);
    }
  }
};

template <bool Aligned>
struct SplitRows {
  float* re;
  float* im;
  void Store(int64_t at, Soa v) const {
    if constexpr (Aligned) {
      _mm_store_ps(re + at, v.re);
      _mm_store_ps(im + at, v.im);
    } else {
      _mm_storeu_ps(re + at, v.re);
      _mm_storeu_ps(im + at, v.im);
    }
  }
};

// Group g: SoaBlock g of the eight blocks, block p twiddled with pair p of
// record g, the 8-point DFT from the 4-point DFTs of the even and the odd
// blocks, output s to row s. Everything stays in registers, so the source
// is only read (and may be the interleaved destination).
template <typename Column, bool Forward, typename Rows>
void Groups(const float* source, const Rows& rows, int64_t n, int64_t count,
            const float* twiddles) {
  const int64_t blockFloats = 2 * n;
  for (int64_t done = 0; done < count; done += 4, source += 8, twiddles += 56) {
    auto block = [&](int32_t p) {
      const Soa z = LoadBlock(source + p * blockFloats);
      return p == 0 ? z : Twiddled<Forward>(z, LoadBlock(twiddles + 8 * (p - 1)));
    };
    Soa e[4] = {block(0), block(2), block(4), block(6)};
    Butterfly4<Forward>(e);
    Soa o[4] = {block(1), block(3), block(5), block(7)};
    Butterfly4<Forward>(o);
    Soa x[8];
    Combine8<Column, Forward>(e, o, x);
    for (int64_t s = 0; s < 8; ++s) rows.Store(s * n + done, x[s]);
  }
}

template <typename Column, bool Forward>
void ToInterleaved(const float* source, float* destination, uint64_t n, int64_t count,
                   const float* twiddles) {
  const int64_t length = static_cast<int64_t>(n);
  if (IsAligned(destination, 16)) {
    Groups<Column, Forward>(source, InterleavedRows<true>{destination}, length, count, twiddles);
  } else {
    Groups<Column, Forward>(source, InterleavedRows<false>{destination}, length, count, twiddles);
  }
}

template <typename Column, bool Forward>
void ToSplit(const float* source, float* re, float* im, uint64_t n, int32_t count,
             const float* twiddles) {
  const int64_t length = static_cast<int64_t>(n);
  if (IsAligned(re, 16) && IsAligned(im, 16)) {
    Groups<Column, Forward>(source, SplitRows<true>{re, im}, length, count, twiddles);
  } else {
    Groups<Column, Forward>(source, SplitRows<false>{re, im}, length, count, twiddles);
  }
}

}  // namespace

template <typename Column>
void FinalRadix8<Column>::FinalRadix8Forward(float* source, float* destination, uint64_t n,
                                             int64_t count, const float* twiddles) {
  ToInterleaved<Column, true>(source, destination, n, count, twiddles);
}

template <typename Column>
void FinalRadix8<Column>::FinalRadix8Inverse(float* source, float* destination, uint64_t n,
                                             int64_t count, const float* twiddles) {
  ToInterleaved<Column, false>(source, destination, n, count, twiddles);
}

template <typename Column>
void FinalRadix8<Column>::FinalRadix8ToSplitForward(const float* source, float* destinationRe,
                                                    float* destinationIm, uint64_t n, int32_t count,
                                                    const float* twiddles) {
  ToSplit<Column, true>(source, destinationRe, destinationIm, n, count, twiddles);
}

template <typename Column>
void FinalRadix8<Column>::FinalRadix8ToSplitInverse(const float* source, float* destinationRe,
                                                    float* destinationIm, uint64_t n, int32_t count,
                                                    const float* twiddles) {
  ToSplit<Column, false>(source, destinationRe, destinationIm, n, count, twiddles);
}

template struct FinalRadix8<column2::Column>;
template struct FinalRadix8<column3::Column>;
