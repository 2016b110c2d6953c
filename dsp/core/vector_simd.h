// The vector routines that columns 1 to 3 share: zero fill, copy, move,
// scaling and complex multiply, as templates over the column. Included only
// by the column files, which are built with their own instruction sets and
// instantiate VectorOps for their columns after specialising ColumnBytes.
#pragma once

#include <pmmintrin.h>

#include <cstdint>

#include "dsp/core/byte_access.h"
#include "dsp/core/cache_size.h"
#include "dsp/core/float_access.h"
#include "dsp/core/vector_checks.h"
#include "dsp/core/vector_ops.h"
#include "dsp/dsp.h"

namespace {

// What differs between the columns' byte routines, specialised by each
// column file: the small copy, the aligned-source copy, the ordinary copy,
// the large-block threshold, the cache budget the streaming decision compares
// against, the touch stride, and the move style (kCol1Move).
template <typename Column>
struct ColumnBytes;

// Blocks above this size ask the processor whether they outgrow its cache.
constexpr int64_t kZeroCacheQueryBytes = 0x80000;
// Long in-place scalings prefetch ahead without polluting the caches.
constexpr int32_t kScalePrefetchFloats = 0x40000;
// Out-of-place scalings of more blocks than this stream their stores.
constexpr int32_t kScaleStreamBlocks = 0x4000;

inline __m128i LoadUnit(const uint8_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
inline __m128i LoadUnitUnaligned(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void StoreUnit(uint8_t* p, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
inline void StoreUnitUnaligned(uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
inline void StreamUnit(uint8_t* p, __m128i v) { _mm_stream_si128(reinterpret_cast<__m128i*>(p), v); }

// ---- Zero fill -------------------------------------------------------------

// Fewer than 16 bytes, by two overlapping stores where the count allows.
inline void ZeroSmall(uint8_t* d, int64_t n) {
  if (n >= 8) {
    if (n != 8) Store64(d, 0);
    Store64(d + n - 8, 0);
  } else if (n >= 4) {
    if (n != 4) Store32(d, 0);
    Store32(d + n - 4, 0);
  } else {
    for (int64_t i = 0; i < n; ++i) d[i] = 0;
  }
}

// Fewer than 64 bytes from a 16-byte aligned destination.
inline void ZeroUnitsThenSmall(uint8_t* d, int64_t n) {
  for (; n >= 16; n -= 16, d += 16) StoreUnit(d, _mm_setzero_si128());
  ZeroSmall(d, n);
}

template <typename Column>
inline void* SimdZeroBytes(void* destination, int64_t n) {
  uint8_t* d = static_cast<uint8_t*>(destination);
  if (n < 16) {
    ZeroSmall(d, n);
    return destination;
  }
  const int64_t lead = DistanceToBoundary(d, 16);
  if (lead != 0) {
    if (lead & 1) *d++ = 0;
    if (lead & 2) Store16(d, 0), d += 2;
    if (lead & 4) Store32(d, 0), d += 4;
    if (lead & 8) Store64(d, 0), d += 8;
    n -= lead;
    if (n == 0) return destination;
  }
  if (n < 64) {
    ZeroUnitsThenSmall(d, n);
    return destination;
  }
  if (n > kZeroCacheQueryBytes) {
    const int64_t cacheBytes = QueryCacheSize();
    if (cacheBytes > 0 && n >= cacheBytes) {
      // Larger than the cache: bypass it rather than evict everything.
      for (; n >= 16; n -= 16, d += 16) StreamUnit(d, _mm_setzero_si128());
      _mm_sfence();
      ZeroSmall(d, n);
      return destination;
    }
  }
  for (; n >= 64; n -= 64, d += 64) {
    const __m128i z = _mm_setzero_si128();
    StoreUnit(d, z);
    StoreUnit(d + 16, z);
    StoreUnit(d + 32, z);
    StoreUnit(d + 48, z);
  }
  ZeroUnitsThenSmall(d, n);
  return destination;
}

// ---- Touching a block ahead of streaming copies -----------------------------

// Reads one byte of every stride bytes so that the block is in the cache
// before the non-temporal stores that follow; forward over whole chunks,
// backward from the end over the rest.
inline void TouchForward(const uint8_t* s, int64_t n, int64_t stride) {
  for (int64_t i = 0; i < n; i += stride) (void)*static_cast<const volatile uint8_t*>(s + i);
}

inline void TouchBackward(const uint8_t* s, int64_t n, int64_t stride) {
  for (int64_t i = n - 1; i >= 0; i -= stride) (void)*static_cast<const volatile uint8_t*>(s + i);
}

// Chunked non-temporal copy of the large-block paths: 256 KiB chunks, each
// touched first, then the rest the same way; ends with the store fence and
// leaves fewer than 16 bytes for the caller. The destination is 16-byte
// aligned.
constexpr int64_t kStreamChunkBytes = 0x40000;

inline int64_t StreamCopyChunks(const uint8_t*& s, uint8_t*& d, int64_t n, int64_t touchStride) {
  for (; n >= kStreamChunkBytes; n -= kStreamChunkBytes) {
    TouchForward(s, kStreamChunkBytes, touchStride);
    for (int64_t i = 0; i < kStreamChunkBytes; i += 16, s += 16, d += 16) {
      StreamUnit(d, LoadUnitUnaligned(s));
    }
  }
  TouchBackward(s, n, touchStride);
  for (; n >= 16; n -= 16, s += 16, d += 16) StreamUnit(d, LoadUnitUnaligned(s));
  _mm_sfence();
  return n;
}

// ---- Copy front ----------------------------------------------------------------

// The part of the copy that columns 1 to 3 share: small counts, bringing the
// destination to a 16-byte boundary with one unaligned unit, and the choice
// of the streaming path for large blocks.
template <typename C>
inline void* SimdCopyBytes(const void* source, void* destination, int64_t n) {
  using Column = ColumnBytes<C>;
  const uint8_t* s = static_cast<const uint8_t*>(source);
  uint8_t* d = static_cast<uint8_t*>(destination);
  if (n < 64) {
    Column::CopySmall(s, d, n);
    return destination;
  }
  if (!IsAligned(d, 16)) {
    StoreUnitUnaligned(d, LoadUnitUnaligned(s));
    const int64_t step = DistanceToBoundary(d, 16);
    s += step, d += step, n -= step;
    if (n < 64) {
      Column::CopySmall(s, d, n);
      return destination;
    }
    if (IsAligned(s, 16)) {
      Column::CopyAlignedSource(s, d, n);
      return destination;
    }
  }
  if (n >= Column::kLargeBytes) {
    const int64_t budget = Column::CacheBudget();
    if (budget > 0 && n >= budget / 2) {
      n = StreamCopyChunks(s, d, n, Column::kTouchStride);
      Column::CopySmall(s, d, n);
      return destination;
    }
  }
  Column::CopyOrdinary(s, d, n);
  return destination;
}

// ---- Move --------------------------------------------------------------------

// One group of g bytes, loaded whole before it is stored, so that groups
// taken in the direction of the move never read what an earlier group wrote.
inline void MoveGroup(const uint8_t* s, uint8_t* d, int64_t g) {
  switch (g) {
    case 32: {
      const __m128i a = LoadUnitUnaligned(s), b = LoadUnitUnaligned(s + 16);
      StoreUnitUnaligned(d, a);
      StoreUnitUnaligned(d + 16, b);
      break;
    }
    case 16: StoreUnitUnaligned(d, LoadUnitUnaligned(s)); break;
    case 8: Store64(d, Load64(s)); break;
    case 4: Store32(d, Load32(s)); break;
    case 2: Store16(d, Load16(s)); break;
    default: *d = *s; break;
  }
}

// Moves fewer than 64 bytes (after a bulk part, fewer than 32) by groups
// taken from the count's bits: column 1's style uses 32, 16, 8, 4 and then
// single bytes, largest first either way; otherwise 32 down to 1 from the
// start, or 1 up to 32 from the end.
template <typename Column>
inline void MoveSmall(const uint8_t* s, uint8_t* d, int64_t n, bool backward) {
  if constexpr (ColumnBytes<Column>::kCol1Move) {
    if (!backward) {
      for (int64_t g = 32; g >= 4; g >>= 1) {
        if (n & g) MoveGroup(s, d, g), s += g, d += g;
      }
      for (int64_t i = 0; i < (n & 3); ++i) *d++ = *s++;
    } else {
      s += n, d += n;
      for (int64_t g = 32; g >= 4; g >>= 1) {
        if (n & g) s -= g, d -= g, MoveGroup(s, d, g);
      }
      for (int64_t i = 0; i < (n & 3); ++i) *--d = *--s;
    }
  } else if (!backward) {
    for (int64_t g = 32; g >= 1; g >>= 1) {
      if (n & g) MoveGroup(s, d, g), s += g, d += g;
    }
  } else {
    s += n, d += n;
    for (int64_t g = 1; g <= 32; g <<= 1) {
      if (n & g) s -= g, d -= g, MoveGroup(s, d, g);
    }
  }
}

enum class SourceLoads { Aligned16, Pairs8, Quads4 };

inline __m128i LoadUnitBy(const uint8_t* s, SourceLoads loads) {
  switch (loads) {
    case SourceLoads::Aligned16: return LoadUnit(s);
    case SourceLoads::Pairs8:
      return _mm_set_epi64x(static_cast<int64_t>(Load64(s + 8)), static_cast<int64_t>(Load64(s)));
    default:
      return _mm_set_epi32(static_cast<int32_t>(Load32(s + 12)), static_cast<int32_t>(Load32(s + 8)),
                           static_cast<int32_t>(Load32(s + 4)), static_cast<int32_t>(Load32(s)));
  }
}

inline SourceLoads LoadsFor(const uint8_t* s) {
  if (IsAligned(s, 16)) return SourceLoads::Aligned16;
  if (IsAligned(s, 8)) return SourceLoads::Pairs8;
  return SourceLoads::Quads4;
}

// 64 bytes or more: the destination (its end, backwards) is brought to a
// 16-byte boundary by 8-, 4- and 1-byte moves, then 32 bytes per step with
// aligned stores, then the tail.
template <typename Column>
inline void MoveAlignedSteps(const uint8_t* s, uint8_t* d, int64_t n, bool backward) {
  if (!backward) {
    const int64_t lead = DistanceToBoundary(d, 16);
    for (int64_t i = 0; i < (lead & 3); ++i) *d++ = *s++;
    if (lead & 4) MoveGroup(s, d, 4), s += 4, d += 4;
    if (lead & 8) MoveGroup(s, d, 8), s += 8, d += 8;
    n -= lead;
    const SourceLoads loads = LoadsFor(s);
    for (; n >= 32; n -= 32, s += 32, d += 32) {
      const __m128i a = LoadUnitBy(s, loads), b = LoadUnitBy(s + 16, loads);
      StoreUnit(d, a);
      StoreUnit(d + 16, b);
    }
    MoveSmall<Column>(s, d, n, false);
  } else {
    s += n, d += n;
    const int64_t trail = static_cast<int64_t>(reinterpret_cast<uintptr_t>(d) & 15);
    for (int64_t i = 0; i < (trail & 3); ++i) *--d = *--s;
    if (trail & 4) s -= 4, d -= 4, MoveGroup(s, d, 4);
    if (trail & 8) s -= 8, d -= 8, MoveGroup(s, d, 8);
    n -= trail;
    const SourceLoads loads = LoadsFor(s);
    for (; n >= 32; n -= 32) {
      s -= 32, d -= 32;
      const __m128i a = LoadUnitBy(s, loads), b = LoadUnitBy(s + 16, loads);
      StoreUnit(d, a);
      StoreUnit(d + 16, b);
    }
    MoveSmall<Column>(s - n, d - n, n, true);
  }
}

// Columns 2 and 3 move 64-byte blocks of aligned units when both pointers are
// 16-byte aligned.
template <typename Column>
inline void MoveAlignedBlocks(const uint8_t* s, uint8_t* d, int64_t n, bool backward) {
  if (!backward) {
    for (; n >= 64; n -= 64, s += 64, d += 64) {
      const __m128i a = LoadUnit(s), b = LoadUnit(s + 16), c = LoadUnit(s + 32), e = LoadUnit(s + 48);
      StoreUnit(d, a), StoreUnit(d + 16, b), StoreUnit(d + 32, c), StoreUnit(d + 48, e);
    }
    MoveSmall<Column>(s, d, n, false);
  } else {
    const int64_t tail = n & 63;
    MoveSmall<Column>(s + n - tail, d + n - tail, tail, true);
    for (int64_t off = n - tail - 64; off >= 0; off -= 64) {
      const uint8_t* ss = s + off;
      uint8_t* dd = d + off;
      const __m128i a = LoadUnit(ss), b = LoadUnit(ss + 16), c = LoadUnit(ss + 32), e = LoadUnit(ss + 48);
      StoreUnit(dd, a), StoreUnit(dd + 16, b), StoreUnit(dd + 32, c), StoreUnit(dd + 48, e);
    }
  }
}

// A destination above the source moves backwards from the end, otherwise
// forwards; equal pointers move nothing.
template <typename Column>
inline void SimdMoveBytes(const void* source, void* destination, int64_t n) {
  const uint8_t* s = static_cast<const uint8_t*>(source);
  uint8_t* d = static_cast<uint8_t*>(destination);
  const uintptr_t sa = reinterpret_cast<uintptr_t>(s), da = reinterpret_cast<uintptr_t>(d);
  if (sa == da) return;
  const bool backward = da > sa;
  if (n < 64) {
    MoveSmall<Column>(s, d, n, backward);
  } else if (!ColumnBytes<Column>::kCol1Move && IsAligned(s, 16) && IsAligned(d, 16)) {
    MoveAlignedBlocks<Column>(s, d, n, backward);
  } else {
    MoveAlignedSteps<Column>(s, d, n, backward);
  }
}

// ---- Scaling -----------------------------------------------------------------

inline void ScaleScalar(const float* source, float factor, float* destination, int32_t from,
                        int32_t to) {
  for (int32_t i = from; i < to; ++i) StoreF32(destination + i, factor * LoadF32(source + i));
}

template <typename Column>
inline void SimdScaleInPlace(float factor, float* data, int32_t count) {
  if (count < 11) {
    ScaleScalar(data, factor, data, 0, count);
    return;
  }
  const __m128 f = _mm_set1_ps(factor);
  int32_t i = 0;
  const bool aligned = IsAligned(data, 4);
  if (aligned) {
    while (!IsAligned(data + i, 16)) {
      StoreF32(data + i, factor * LoadF32(data + i));
      ++i;
    }
  }
  const int32_t bulk = (count - i) & ~7;
  const bool prefetch = bulk > kScalePrefetchFloats;
  for (const int32_t end = i + bulk; i < end; i += 8) {
    float* p = data + i;
    if (prefetch) _mm_prefetch(reinterpret_cast<const char*>(p + 16), _MM_HINT_NTA);
    if (aligned) {
      _mm_store_ps(p, _mm_mul_ps(f, _mm_load_ps(p)));
      _mm_store_ps(p + 4, _mm_mul_ps(f, _mm_load_ps(p + 4)));
    } else {
      _mm_storeu_ps(p, _mm_mul_ps(f, _mm_loadu_ps(p)));
      _mm_storeu_ps(p + 4, _mm_mul_ps(f, _mm_loadu_ps(p + 4)));
    }
  }
  ScaleScalar(data, factor, data, i, count);
}

template <typename Column>
inline void SimdScale(const float* source, float factor, float* destination, int32_t count) {
  if (count < 11) {
    ScaleScalar(source, factor, destination, 0, count);
    return;
  }
  const __m128 f = _mm_set1_ps(factor);
  int32_t i = 0;
  if (!IsAligned(destination, 4)) {
    const bool sourceAligned = IsAligned(source, 16);
    for (const int32_t end = count & ~7; i < end; i += 8) {
      const float* s = source + i;
      float* d = destination + i;
      const __m128 a = sourceAligned ? _mm_load_ps(s) : _mm_loadu_ps(s);
      const __m128 b = sourceAligned ? _mm_load_ps(s + 4) : _mm_loadu_ps(s + 4);
      _mm_storeu_ps(d, _mm_mul_ps(f, a));
      _mm_storeu_ps(d + 4, _mm_mul_ps(f, b));
    }
  } else {
    while (i < count && !IsAligned(destination + i, 16)) {
      StoreF32(destination + i, factor * LoadF32(source + i));
      ++i;
    }
    const int32_t blocks = (count - i) >> 3;
    const bool sourceAligned = IsAligned(source + i, 16);
    const bool stream = !sourceAligned || blocks > kScaleStreamBlocks;
    for (const int32_t end = i + 8 * blocks; i < end; i += 8) {
      const float* s = source + i;
      float* d = destination + i;
      const __m128 a = _mm_mul_ps(f, sourceAligned ? _mm_load_ps(s) : _mm_loadu_ps(s));
      const __m128 b = _mm_mul_ps(f, sourceAligned ? _mm_load_ps(s + 4) : _mm_loadu_ps(s + 4));
      if (stream) {
        _mm_stream_ps(d, a);
        _mm_stream_ps(d + 4, b);
      } else {
        _mm_store_ps(d, a);
        _mm_store_ps(d + 4, b);
      }
    }
    // Streaming stores are weakly ordered: fence them like the copy paths do.
    if (stream) _mm_sfence();
  }
  ScaleScalar(source, factor, destination, i, count);
}

// ---- Complex multiply ----------------------------------------------------------

// (p, q) x (r, s) = (p r - q s, q r + p s), four elements per step: the
// second operand's real and imaginary parts duplicated across each pair, the
// first operand also taken with its halves swapped, and one add-subtract.
template <typename Column>
inline void SimdMulComplex(const float* a, const float* b, float* destination, uint32_t count) {
  const bool aAligned = IsAligned(a, 16), bAligned = IsAligned(b, 16);
  const bool dAligned = IsAligned(destination, 16);
  uint32_t k = 0;
  for (; count - k >= 4; k += 4) {
    for (uint32_t unit = 0; unit < 2; ++unit) {
      const uint32_t at = 2 * k + 4 * unit;
      const __m128 x = aAligned ? _mm_load_ps(a + at) : _mm_loadu_ps(a + at);
      const __m128 y = bAligned ? _mm_load_ps(b + at) : _mm_loadu_ps(b + at);
      const __m128 swapped = _mm_shuffle_ps(x, x, _MM_SHUFFLE(2, 3, 0, 1));
      const __m128 product =
          _mm_addsub_ps(_mm_mul_ps(x, _mm_moveldup_ps(y)), _mm_mul_ps(swapped, _mm_movehdup_ps(y)));
      if (dAligned) {
        _mm_store_ps(destination + at, product);
      } else {
        _mm_storeu_ps(destination + at, product);
      }
    }
  }
  for (; k < count; ++k) {
    const float p = LoadF32(a + 2 * k), q = LoadF32(a + 2 * k + 1);
    const float r = LoadF32(b + 2 * k), s = LoadF32(b + 2 * k + 1);
    StoreF32(destination + 2 * k, p * r - q * s);
    StoreF32(destination + 2 * k + 1, q * r + p * s);
  }
}

}  // namespace

// ---- The operations of columns 1 to 3 ----------------------------------------

template <typename Column>
void* VectorOps<Column>::ZeroBytes(void* destination, int64_t byteCount) {
  return SimdZeroBytes<Column>(destination, byteCount);
}

template <typename Column>
void* VectorOps<Column>::CopyBytes(const void* source, void* destination, int64_t byteCount) {
  return SimdCopyBytes<Column>(source, destination, byteCount);
}

template <typename Column>
void VectorOps<Column>::MoveBytes(const void* source, void* destination, int64_t byteCount) {
  SimdMoveBytes<Column>(source, destination, byteCount);
}

template <typename Column>
int32_t VectorOps<Column>::MoveFloats(const float* source, float* destination, int32_t count) {
  if (source == nullptr || destination == nullptr) return ErrNullPointer;
  if (count <= 0) return ErrSize;
  MoveBytes(source, destination, FloatBytes(count));
  return StatusOk;
}

template <typename Column>
void VectorOps<Column>::ScaleFloatsInPlaceKernel(float factor, float* data, int32_t count) {
  SimdScaleInPlace<Column>(factor, data, count);
}

template <typename Column>
void VectorOps<Column>::ScaleFloatsKernel(const float* source, float factor, float* destination,
                                          int32_t count) {
  SimdScale<Column>(source, factor, destination, count);
}

template <typename Column>
int32_t VectorOps<Column>::ScaleFloatsInPlace(float factor, float* data, int32_t count) {
  if (data == nullptr) return ErrNullPointer;
  if (count <= 0) return ErrSize;
  if (factor == 1.0f) return StatusOk;
  if (factor == 0.0f) return ZeroFloats(data, count);
  ScaleFloatsInPlaceKernel(factor, data, count);
  return StatusOk;
}

template <typename Column>
int32_t VectorOps<Column>::ScaleFloats(const float* source, float factor, float* destination,
                                       int32_t count) {
  if (source == nullptr || destination == nullptr) return ErrNullPointer;
  if (count <= 0) return ErrSize;
  if (factor == 1.0f) return CopyFloats(source, destination, count);
  if (factor == 0.0f) return ZeroFloats(destination, count);
  ScaleFloatsKernel(source, factor, destination, count);
  return StatusOk;
}

template <typename Column>
void VectorOps<Column>::MulComplexInPlace(const float* factors, float* data,
                                          uint32_t complexCount) {
  SimdMulComplex<Column>(factors, data, data, complexCount);
}

template <typename Column>
void VectorOps<Column>::MulComplex(const float* a, const float* b, float* destination,
                                   uint32_t complexCount) {
  SimdMulComplex<Column>(a, b, destination, complexCount);
}
