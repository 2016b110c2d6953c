// Columns 2 and 3: the build for SSSE3-class processors, one code in two
// copies, one per column.
#include <tmmintrin.h>

#include "dsp/core/vector_simd.h"

namespace {

// The byte copies of columns 2 and 3, one instantiation per column.
template <typename Column>
struct Ssse3Bytes {
  static constexpr bool kCol1Move = false;
  static constexpr int64_t kLargeBytes = 0x100000;
  static constexpr int64_t kTouchStride = 64;
  static void CopyAlignedSource(const uint8_t* s, uint8_t* d, int64_t n) { CopyAligned(s, d, n); }
  static int64_t CacheBudget() { return QueryCacheSize(); }

  // Fewer than 64 bytes: 32, 16, 8 and 4 bytes by the count's bits from the
  // start, then the last 1 to 3 bytes from the end.
  static void CopySmall(const uint8_t* s, uint8_t* d, int64_t n) {
    int64_t at = 0;
    if (n & 32) {
      Store64(d, Load64(s)), Store64(d + 8, Load64(s + 8));
      Store64(d + 16, Load64(s + 16)), Store64(d + 24, Load64(s + 24));
      at = 32;
    }
    if (n & 16) Store64(d + at, Load64(s + at)), Store64(d + at + 8, Load64(s + at + 8)), at += 16;
    if (n & 8) Store64(d + at, Load64(s + at)), at += 8;
    if (n & 4) Store32(d + at, Load32(s + at)), at += 4;
    for (int64_t i = n - 1; i >= at; --i) d[i] = s[i];
  }

  // Both pointers 16-byte aligned. Forward when the source runs a little ahead
  // of the destination within the page, else backward from the end, to avoid
  // loads that alias the stores just issued.
  static void CopyAligned(const uint8_t* s, uint8_t* d, int64_t n) {
    const int64_t pageDelta = static_cast<int64_t>(reinterpret_cast<uintptr_t>(s) & 4095) -
                              static_cast<int64_t>(reinterpret_cast<uintptr_t>(d) & 4095);
    if ((pageDelta > 0 && pageDelta <= 160) || pageDelta < -3936) {
      for (; n >= 64; n -= 64, s += 64, d += 64) {
        const __m128i a = LoadUnit(s), b = LoadUnit(s + 16), c = LoadUnit(s + 32), e = LoadUnit(s + 48);
        StoreUnit(d, a), StoreUnit(d + 16, b), StoreUnit(d + 32, c), StoreUnit(d + 48, e);
      }
      if (n & 32) StoreUnit(d, LoadUnit(s)), StoreUnit(d + 16, LoadUnit(s + 16)), s += 32, d += 32;
      if (n & 16) StoreUnit(d, LoadUnit(s)), s += 16, d += 16;
      if (n & 8) Store64(d, Load64(s)), s += 8, d += 8;
      if (n & 4) Store32(d, Load32(s)), s += 4, d += 4;
      if (n & 2) Store16(d, Load16(s)), s += 2, d += 2;
      if (n & 1) *d = *s;
      return;
    }
    int64_t end = n;
    if (n & 1) end -= 1, d[end] = s[end];
    if (n & 2) end -= 2, Store16(d + end, Load16(s + end));
    if (n & 4) end -= 4, Store32(d + end, Load32(s + end));
    if (n & 8) end -= 8, Store64(d + end, Load64(s + end));
    if (n & 16) end -= 16, StoreUnit(d + end, LoadUnit(s + end));
    if (n & 32) end -= 32, StoreUnit(d + end, LoadUnit(s + end)), StoreUnit(d + end + 16, LoadUnit(s + end + 16));
    for (end -= 64; end >= 0; end -= 64) {
      const __m128i a = LoadUnit(s + end), b = LoadUnit(s + end + 16);
      const __m128i c = LoadUnit(s + end + 32), e = LoadUnit(s + end + 48);
      StoreUnit(d + end, a), StoreUnit(d + end + 16, b), StoreUnit(d + end + 32, c), StoreUnit(d + end + 48, e);
    }
  }

  static void CopyUnaligned64(const uint8_t*& s, uint8_t*& d, int64_t& n) {
    for (; n >= 64; n -= 64, s += 64, d += 64) {
      const __m128i a = LoadUnitUnaligned(s), b = LoadUnitUnaligned(s + 16);
      const __m128i c = LoadUnitUnaligned(s + 32), e = LoadUnitUnaligned(s + 48);
      StoreUnit(d, a), StoreUnit(d + 16, b), StoreUnit(d + 32, c), StoreUnit(d + 48, e);
    }
  }

  // Destination unit k is the pair of aligned source units around it shifted by
  // the source's offset. Only units wholly inside the source are read.
  template <int Offset>
  static void CopyShifted(const uint8_t* s, uint8_t* d, int64_t n) {
    StoreUnit(d, LoadUnitUnaligned(s));
    const uint8_t* unit = s + 16 - Offset;  // aligned, inside the first unit copied
    int64_t done = 16;
    __m128i low = LoadUnit(unit);
    // Each step writes destination units done .. done + 63, reading aligned
    // units up to the one that ends at done + 80 - Offset.
    for (; done + 80 - Offset <= n; done += 64, unit += 64) {
      const __m128i u1 = LoadUnit(unit + 16), u2 = LoadUnit(unit + 32);
      const __m128i u3 = LoadUnit(unit + 48), u4 = LoadUnit(unit + 64);
      StoreUnit(d + done, _mm_alignr_epi8(u1, low, Offset));
      StoreUnit(d + done + 16, _mm_alignr_epi8(u2, u1, Offset));
      StoreUnit(d + done + 32, _mm_alignr_epi8(u3, u2, Offset));
      StoreUnit(d + done + 48, _mm_alignr_epi8(u4, u3, Offset));
      low = u4;
    }
    s += done, d += done, n -= done;
    CopyUnaligned64(s, d, n);
    CopySmall(s, d, n);
  }

  static void CopyMisaligned(const uint8_t* s, uint8_t* d, int64_t n) {
    switch (reinterpret_cast<uintptr_t>(s) & 15) {
      case 4: CopyShifted<4>(s, d, n); return;
      case 8: CopyShifted<8>(s, d, n); return;
      case 12: CopyShifted<12>(s, d, n); return;
      default:
        CopyUnaligned64(s, d, n);
        CopySmall(s, d, n);
    }
  }

  static void CopyOrdinary(const uint8_t* s, uint8_t* d, int64_t n) {
    if (IsAligned(s, 16)) {
      CopyAligned(s, d, n);
    } else {
      CopyMisaligned(s, d, n);
    }
  }
};

template <>
struct ColumnBytes<column2::Column> : Ssse3Bytes<column2::Column> {};
template <>
struct ColumnBytes<column3::Column> : Ssse3Bytes<column3::Column> {};

}  // namespace

template struct VectorOps<column2::Column>;
template struct VectorOps<column3::Column>;
