// The block design of the bit-reversal kernels, for elements of 4, 8 or 16
// bytes: with N = 2^a elements and x = q (N/4) + 4k + t, block k is the
// 4 x 4 array of elements (q, t); it belongs in block p = rev_(a-4)(k),
// which starts at element entry[k] / 2 of each quarter of a
// BitReverseIndexTable, transposed with both coordinates bit-reversed:
// element (q, t) to (rev_2(t), rev_2(q)). A block row is one, two or four
// vectors; the transposition only shuffles bits. Included only by the
// column files.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "dsp/fft_sse3/bit_reverse_moves.h"

namespace {

enum class BlockStores { Aligned, Unaligned, Halves };

template <int32_t ElementBytes>
struct Block {
  static constexpr int32_t kVectors = ElementBytes / 4;  // per row
  __m128 row[4][kVectors];
};

constexpr int32_t Rev2(int32_t x) { return ((x & 1) << 1) | (x >> 1); }

template <int32_t ElementBytes, bool Aligned>
inline Block<ElementBytes> ReadBlock(const uint8_t* at, int64_t quarterBytes) {
  Block<ElementBytes> b;
  for (int32_t q = 0; q < 4; ++q) {
    for (int32_t j = 0; j < Block<ElementBytes>::kVectors; ++j) {
      const float* p = reinterpret_cast<const float*>(at + q * quarterBytes + 16 * j);
      b.row[q][j] = Aligned ? _mm_load_ps(p) : _mm_loadu_ps(p);
    }
  }
  return b;
}

template <int32_t ElementBytes>
inline Block<ElementBytes> Permuted(const Block<ElementBytes>& in) {
  Block<ElementBytes> out;
  if constexpr (ElementBytes == 4) {
    // Transposed, rows t go to rev_2(t), lanes q to rev_2(q).
    __m128 r0 = in.row[0][0], r1 = in.row[1][0], r2 = in.row[2][0], r3 = in.row[3][0];
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    const auto lanes = [](__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 1, 2, 0)); };
    out.row[0][0] = lanes(r0);
    out.row[1][0] = lanes(r2);
    out.row[2][0] = lanes(r1);
    out.row[3][0] = lanes(r3);
  } else if constexpr (ElementBytes == 8) {
    // Output row u takes element t = rev_2(u) of the rows q = 0, 2 (first
    // vector) and 1, 3 (second vector).
    for (int32_t u = 0; u < 4; ++u) {
      const int32_t t = Rev2(u);
      for (int32_t j = 0; j < 2; ++j) {
        const __m128 x = in.row[j][t / 2], y = in.row[j + 2][t / 2];
        out.row[u][j] = t % 2 == 0 ? _mm_movelh_ps(x, y) : _mm_shuffle_ps(x, y, _MM_SHUFFLE(3, 2, 3, 2));
      }
    }
  } else {
    for (int32_t u = 0; u < 4; ++u) {
      for (int32_t v = 0; v < 4; ++v) out.row[u][v] = in.row[Rev2(v)][Rev2(u)];
    }
  }
  return out;
}

template <int32_t ElementBytes, BlockStores Stores>
inline void WriteBlock(uint8_t* at, int64_t quarterBytes, const Block<ElementBytes>& b) {
  for (int32_t q = 0; q < 4; ++q) {
    for (int32_t j = 0; j < Block<ElementBytes>::kVectors; ++j) {
      float* p = reinterpret_cast<float*>(at + q * quarterBytes + 16 * j);
      if constexpr (Stores == BlockStores::Aligned) {
        _mm_store_ps(p, b.row[q][j]);
      } else if constexpr (Stores == BlockStores::Unaligned) {
        _mm_storeu_ps(p, b.row[q][j]);
      } else {
        _mm_storel_pi(reinterpret_cast<__m64*>(p), b.row[q][j]);
        _mm_storeh_pi(reinterpret_cast<__m64*>(p + 2), b.row[q][j]);
      }
    }
  }
}

// N = 8: the 3-bit reversal, without the table.
template <int32_t ElementBytes>
void EightInPlace(uint8_t* data) {
  using Moves = ElementMoves<Word4, ElementBytes>;
  Moves::Swap(data, 1, 4);
  Moves::Swap(data, 3, 6);
}

template <int32_t ElementBytes>
void EightCopy(const uint8_t* source, uint8_t* destination) {
  constexpr int32_t kFrom[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int32_t i = 0; i < 8; ++i) {
    ElementMoves<Word4, ElementBytes>::Copy(source, kFrom[i], destination, i);
  }
}

// Block k with its partner, each pair at the visit of its smaller member,
// from the last block down; both blocks are read before either is written.
template <int32_t ElementBytes, bool Aligned>
void BlocksInPlace(uint8_t* data, int64_t n, const int32_t* table) {
  constexpr BlockStores kStores = Aligned ? BlockStores::Aligned : BlockStores::Unaligned;
  const int64_t quarter = n / 4 * ElementBytes;
  for (int64_t k = n / 16 - 1; k >= 0; --k) {
    const int64_t p = table[k] / 2;
    if (p < 4 * k) continue;
    uint8_t* own = data + 4 * k * ElementBytes;
    const Block<ElementBytes> mine = ReadBlock<ElementBytes, Aligned>(own, quarter);
    if (p == 4 * k) {
      WriteBlock<ElementBytes, kStores>(own, quarter, Permuted(mine));
    } else {
      uint8_t* partner = data + p * ElementBytes;
      const Block<ElementBytes> theirs = ReadBlock<ElementBytes, Aligned>(partner, quarter);
      WriteBlock<ElementBytes, kStores>(partner, quarter, Permuted(mine));
      WriteBlock<ElementBytes, kStores>(own, quarter, Permuted(theirs));
    }
  }
}

// Up to `sourceOrderLimit` elements the source is read in order (from the
// last block down); above it the destination is written in order, upwards
// (reading the next block's entry ahead, the closing entry included) or,
// Descending, from the last block down.
template <int32_t ElementBytes, bool Aligned, BlockStores Stores, bool Descending>
void BlocksCopy(const uint8_t* source, uint8_t* destination, int64_t n, const int32_t* table,
                int64_t sourceOrderLimit) {
  const int64_t quarter = n / 4 * ElementBytes;
  const int64_t blocks = n / 16;
  const auto move = [&](int64_t from, int64_t to) {
    WriteBlock<ElementBytes, Stores>(
        destination + to * ElementBytes, quarter,
        Permuted(ReadBlock<ElementBytes, Aligned>(source + from * ElementBytes, quarter)));
  };
  if (n <= sourceOrderLimit) {
    for (int64_t k = blocks - 1; k >= 0; --k) move(4 * k, table[k] / 2);
  } else if constexpr (Descending) {
    for (int64_t k = blocks - 1; k >= 0; --k) move(table[k] / 2, 4 * k);
  } else {
    int64_t next = table[0] / 2;
    for (int64_t k = 0; k < blocks; ++k) {
      const int64_t from = next;
      next = table[k + 1] / 2;
      move(from, 4 * k);
    }
  }
}

}  // namespace
