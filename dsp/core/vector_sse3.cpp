// Column 1: the build for SSE3 processors.
#include <pmmintrin.h>

#include "dsp/core/cpu_queries.h"
#include "dsp/core/vector_simd.h"

namespace {

// Fewer than 64 bytes: the last word, words downwards from the destination's
// last 8-byte boundary, then the first word if anything is left; below 8
// bytes, single bytes from the end.
void CopySmall(const uint8_t* s, uint8_t* d, int64_t n) {
  if (n < 8) {
    for (int64_t i = n - 1; i >= 0; --i) d[i] = s[i];
    return;
  }
  Store64(d + n - 8, Load64(s + n - 8));
  int64_t at = static_cast<int64_t>((reinterpret_cast<uintptr_t>(d + n - 8) & ~uintptr_t{7}) -
                                    reinterpret_cast<uintptr_t>(d));
  for (; at >= 0; at -= 8) Store64(d + at, Load64(s + at));
  if (at + 8 > 0) Store64(d, Load64(s));
}

void CopyBlocks(const uint8_t* s, uint8_t* d, int64_t n) {
  if (IsAligned(s, 16)) {
    for (; n >= 64; n -= 64, s += 64, d += 64) {
      const __m128i a = LoadUnit(s), b = LoadUnit(s + 16), c = LoadUnit(s + 32), e = LoadUnit(s + 48);
      StoreUnit(d, a), StoreUnit(d + 16, b), StoreUnit(d + 32, c), StoreUnit(d + 48, e);
    }
    for (; n >= 16; n -= 16, s += 16, d += 16) StoreUnit(d, LoadUnit(s));
  } else {
    for (; n >= 64; n -= 64, s += 64, d += 64) {
      const auto* u = reinterpret_cast<const __m128i*>(s);
      const __m128i a = _mm_lddqu_si128(u), b = _mm_lddqu_si128(u + 1);
      const __m128i c = _mm_lddqu_si128(u + 2), e = _mm_lddqu_si128(u + 3);
      StoreUnit(d, a), StoreUnit(d + 16, b), StoreUnit(d + 32, c), StoreUnit(d + 48, e);
    }
  }
  CopySmall(s, d, n);
}

template <>
struct ColumnBytes<column1::Column> {
  static constexpr bool kCol1Move = true;
  static constexpr int64_t kLargeBytes = 0x80000;
  static constexpr int64_t kTouchStride = 128;
  static void CopySmall(const uint8_t* s, uint8_t* d, int64_t n) { ::CopySmall(s, d, n); }
  static void CopyAlignedSource(const uint8_t* s, uint8_t* d, int64_t n) { CopyBlocks(s, d, n); }
  static void CopyOrdinary(const uint8_t* s, uint8_t* d, int64_t n) { CopyBlocks(s, d, n); }
  // The cache share of one core; 0 when the cache size is unknown.
  static int64_t CacheBudget() {
    const int64_t cacheBytes = QueryCacheSize();
    if (cacheBytes <= 0) return 0;
    return GetMaxCpuidLeaf() >= 4 ? cacheBytes / GetCoreCount() : cacheBytes;
  }
};

}  // namespace

template struct VectorOps<column1::Column>;
