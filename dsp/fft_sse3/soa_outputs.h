// Four-float loads and stores that may be off a 16-byte boundary, and where
// a last stage of the SoA stage engine (soa_stages.h) may store its
// four-value results besides the work buffer and split arrays: as SoaBlocks
// or as interleaved complex values (value e at floats 2e, 2e + 1; the four
// results of elements e .. e+3 take the 32 bytes of SoaBlock e/4). Included
// only by column files.
#pragma once

#include <pmmintrin.h>

#include <cstdint>

#include "dsp/fft_sse3/soa_stages.h"

namespace {

template <bool Aligned>
inline __m128 LoadFloats(const float* p) {
  if constexpr (Aligned) {
    return _mm_load_ps(p);
  } else {
    return _mm_loadu_ps(p);
  }
}

template <bool Aligned>
inline void StoreFloats(float* p, __m128 v) {
  if constexpr (Aligned) {
    _mm_store_ps(p, v);
  } else {
    _mm_storeu_ps(p, v);
  }
}

// Aligned stores, or 8-byte halves.
template <bool Aligned>
inline void StoreRow(float* p, __m128 v) {
  if constexpr (Aligned) {
    _mm_store_ps(p, v);
  } else {
    _mm_storel_pi(reinterpret_cast<__m64*>(p), v);
    _mm_storeh_pi(reinterpret_cast<__m64*>(p + 2), v);
  }
}

template <bool Aligned>
struct ToBlocks {
  static constexpr bool kAligned = Aligned;
  float* blocks;
  void Store(int64_t element, Soa v) const {
    StoreFloats<Aligned>(blocks + 2 * element, v.re);
    StoreFloats<Aligned>(blocks + 2 * element + 4, v.im);
  }
};

template <bool Aligned>
struct ToInterleaved {
  static constexpr bool kAligned = Aligned;
  float* values;
  void Store(int64_t element, Soa v) const {
    StoreFloats<Aligned>(values + 2 * element, _mm_unpacklo_ps(v.re, v.im));
    StoreFloats<Aligned>(values + 2 * element + 4, _mm_unpackhi_ps(v.re, v.im));
  }
};

}  // namespace
