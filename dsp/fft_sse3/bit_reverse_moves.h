// The moves of the bit-reversal kernels: elements of 4, 8 or 16 bytes
// carried through integer words or vector registers, never through float
// arithmetic, so that every bit pattern (NaN payloads, negative zeros)
// arrives unchanged. Included only by the column files.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <type_traits>

#include "dsp/core/byte_access.h"

namespace {

// One word of 4, 8 or 16 bytes (the last aligned or not).
template <typename Value>
struct Word {
  static constexpr int32_t kBytes = sizeof(Value);
  static Value Load(const uint8_t* p) { return LoadAs<Value>(p); }
  static void Store(uint8_t* p, Value v) { StoreAs(p, v); }
};
using Word4 = Word<uint32_t>;
using Word8 = Word<uint64_t>;

// The integer word of an element of 4 or 8 bytes.
template <int32_t ElementBytes>
using ElementWord = std::conditional_t<ElementBytes == 4, uint32_t, uint64_t>;

template <bool Aligned>
struct Word16 {
  static constexpr int32_t kBytes = 16;
  static __m128i Load(const uint8_t* p) {
    if constexpr (Aligned) {
      return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
    } else {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
  }
  static void Store(uint8_t* p, __m128i v) {
    if constexpr (Aligned) {
      _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
    } else {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    }
  }
};

// Elements of ElementBytes bytes, each moved as ElementBytes / W::kBytes
// words of W. Indices count elements.
template <typename W, int32_t ElementBytes>
struct ElementMoves {
  static void Swap(uint8_t* data, int64_t a, int64_t b) {
    uint8_t* x = data + a * ElementBytes;
    uint8_t* y = data + b * ElementBytes;
    for (int32_t w = 0; w < ElementBytes; w += W::kBytes) {
      const auto u = W::Load(x + w);
      const auto v = W::Load(y + w);
      W::Store(x + w, v);
      W::Store(y + w, u);
    }
  }
  static void Copy(const uint8_t* source, int64_t from, uint8_t* destination, int64_t to) {
    for (int32_t w = 0; w < ElementBytes; w += W::kBytes) {
      W::Store(destination + to * ElementBytes + w, W::Load(source + from * ElementBytes + w));
    }
  }
};

// Two neighbouring elements as one word, and the 2 x 2 transposition of
// two such pairs: Low(a, b) = (a0, b0), High(a, b) = (a1, b1).
struct FloatPair8 {
  static constexpr int32_t kElementBytes = 4;
  using Value = uint64_t;
  static Value Load(const uint8_t* p) { return LoadAs<uint64_t>(p); }
  static void Store(uint8_t* p, Value v) { StoreAs(p, v); }
  static Value Low(Value a, Value b) { return (a & 0xffffffffu) | (b << 32); }
  static Value High(Value a, Value b) { return (a >> 32) | (b & 0xffffffff00000000u); }
};

// Two complex floats as one vector; unaligned, it is read whole and written
// as two 8-byte halves.
template <bool Aligned>
struct ComplexPair16 {
  static constexpr int32_t kElementBytes = 8;
  using Value = __m128i;
  static Value Load(const uint8_t* p) { return Word16<Aligned>::Load(p); }
  static void Store(uint8_t* p, Value v) {
    if constexpr (Aligned) {
      _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
    } else {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(p + 8), _mm_unpackhi_epi64(v, v));
    }
  }
  static Value Low(Value a, Value b) { return _mm_unpacklo_epi64(a, b); }
  static Value High(Value a, Value b) { return _mm_unpackhi_epi64(a, b); }
};

inline const uint8_t* BytesOf(const void* p) { return static_cast<const uint8_t*>(p); }
inline uint8_t* BytesOf(void* p) { return static_cast<uint8_t*>(p); }

}  // namespace
