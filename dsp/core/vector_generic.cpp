// Column 0: plain loops over 4-byte words, with SSE2 16-byte stores only
// where a whole aligned unit remains.
#include <emmintrin.h>

#include "dsp/core/byte_access.h"
#include "dsp/core/float_access.h"
#include "dsp/core/vector_checks.h"
#include "dsp/core/vector_ops.h"

namespace {

// Implements column 0's zero fill, copy, overlapping move and in-place scaling. The checked float
// entry points reject null pointers and non-positive counts, then reach the byte routines, which
// trust their arguments. Those align the destination first, since the 16-byte stores require it,
// and finish with single bytes. The byte-run helper takes both pointers by reference and leaves
// them past the copied bytes, so callers continue without adjusting them.
void CopyByteRun(const uint8_t*& s, uint8_t*& d, int64_t n) {
  for (int64_t i = 0; i < n; ++i) *d++ = *s++;
}

}  // namespace

using Generic = VectorOps<column0::Column>;

template <>
void* Generic::ZeroBytes(void* destination, int64_t n) {
  uint8_t* d = static_cast<uint8_t*>(destination);
  // Testing the count before each store keeps short fills in range: two bytes at an address ending
  // in 1 stop at 3, still unaligned.
  while (!IsAligned(d, 4)) {
    if (n == 0) return destination;
    *d++ = 0;
    --n;
  }
  for (int64_t blocks = n >> 5; blocks > 0; --blocks, d += 32) {
    for (int32_t w = 0; w < 32; w += 4) Store32(d + w, 0);
  }
  n &= 31;
  // The rest: bytes up to the next 16-byte boundary, one 16-byte store when a
  // whole unit follows it, then bytes; every step stops at the count.
  int64_t lead = DistanceToBoundary(d, 16);
  if (lead > n) lead = n;
  for (n -= lead; lead > 0; --lead) *d++ = 0;
  if (n >= 16) {
    _mm_store_si128(reinterpret_cast<__m128i*>(d), _mm_setzero_si128());
    d += 16;
    n -= 16;
  }
  while (n-- > 0) *d++ = 0;
  return destination;
}

template <>
void* Generic::CopyBytes(const void* source, void* destination, int64_t n) {
  const uint8_t* s = static_cast<const uint8_t*>(source);
  uint8_t* d = static_cast<uint8_t*>(destination);
  while (!IsAligned(d, 4)) {
    if (n == 0) return destination;
    *d++ = *s++;
    --n;
  }
  for (int64_t blocks = n >> 5; blocks > 0; --blocks, d += 32, s += 32) {
    for (int32_t w = 0; w < 32; w += 4) Store32(d + w, Load32(s + w));
  }
  n &= 31;
  const int64_t lead = DistanceToBoundary(d, 16);
  // With 31 bytes left and a lead of 12, this copies 12 bytes, one unit and then 3 bytes below.
  // With 20 left and a lead of 8 no whole unit fits, so the bytes below do it all.
  if (n >= 7 && n - lead >= 16) {
    CopyByteRun(s, d, lead);
    for (n -= lead; n >= 16; n -= 16, d += 16, s += 16) {
      _mm_store_si128(reinterpret_cast<__m128i*>(d),
                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
    }
  }
  CopyByteRun(s, d, n);
  return destination;
}

// These match the extern template declarations in vector_ops.h; the bodies come from
// vector_checks.h.
template int32_t Generic::ZeroFloats(float*, int32_t);
template int32_t Generic::CopyFloats(const float*, float*, int32_t);
template int32_t Generic::ZeroBytesChecked(void*, int64_t);

template <>
int32_t Generic::MoveFloats(const float* source, float* destination, int32_t count) {
  if (source == nullptr || destination == nullptr) return ErrNullPointer;
  if (count <= 0) return ErrSize;

  // The direction is decided on byte addresses, so that arrays less than one
  // float apart are still moved.
  const uint8_t* s = reinterpret_cast<const uint8_t*>(source);
  uint8_t* d = reinterpret_cast<uint8_t*>(destination);
  int64_t n = FloatBytes(count);
  const uintptr_t sa = reinterpret_cast<uintptr_t>(s);
  const uintptr_t da = reinterpret_cast<uintptr_t>(d);
  if (sa == da) return StatusOk;
  // Half-open ranges overlap when each starts before the other ends; arrays that merely touch do
  // not.
  const bool overlap = sa < da + static_cast<uintptr_t>(n) && da < sa + static_cast<uintptr_t>(n);

  if (sa > da && !overlap) {
    int64_t lead = DistanceToBoundary(d, 16);
    if (lead > n) lead = n;
    CopyByteRun(s, d, lead);
    for (n -= lead; n >= 16; n -= 16, d += 16, s += 16) {
      _mm_store_si128(reinterpret_cast<__m128i*>(d),
                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
    }
    CopyByteRun(s, d, n);
  } else if (sa > da || !overlap) {
    CopyByteRun(s, d, n);
  } else {
    // The destination starts inside the source, so copying from the last byte down reads each byte
    // before it is overwritten.
    for (int64_t i = n - 1; i >= 0; --i) d[i] = s[i];
  }
  return StatusOk;
}

template <>
int32_t Generic::ScaleFloatsInPlace(float factor, float* data, int32_t count) {
  if (data == nullptr) return ErrNullPointer;
  if (count <= 0) return ErrSize;
  if (factor == 1.0f) return StatusOk;
  // Catches -0 too, and writes +0 even over NaN or negative elements, which a product would not.
  if (factor == 0.0f) return ZeroFloats(data, count);
  for (int32_t i = 0; i < count; ++i) StoreF32(data + i, factor * LoadF32(data + i));
  return StatusOk;
}
