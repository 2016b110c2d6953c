// The tiled bit reversal, for elements of 4 or 8 bytes: the array of N =
// 2^a elements (a >= 12) as 64 rows of N/64 elements, tile i the columns
// 64i .. 64i + 63 of every row. A tile copied compactly into the work
// buffer (row r at elements 64r ..) and bit-reversed there over 12 bits by
// the pair-list tile kernel exchanges and reverses its rows and columns;
// placed at the columns of its partner tile (entry[i] of the
// BlockedBitReverseTable) it completes the reversal. Included only by the
// column files.
#pragma once

#include <cstdint>

#include "dsp/fft_sse3/bit_reverse_moves.h"

namespace {

constexpr int64_t kTileElements = 4096;

// The tile kernels of both element sizes take their data as floats.
using TileKernel = void (*)(float* data, int64_t n, const int32_t* table);

// Element moves in row order, rows `rowStride` elements apart in the array.
template <int32_t ElementBytes>
void TileToWork(const uint8_t* tile, int64_t rowStride, uint8_t* work) {
  using Moves = ElementMoves<Word<ElementWord<ElementBytes>>, ElementBytes>;
  for (int64_t r = 0; r < 64; ++r) {
    for (int64_t s = 0; s < 64; ++s) Moves::Copy(tile, r * rowStride + s, work, 64 * r + s);
  }
}

template <int32_t ElementBytes>
void WorkToTile(const uint8_t* work, uint8_t* tile, int64_t rowStride) {
  using Moves = ElementMoves<Word<ElementWord<ElementBytes>>, ElementBytes>;
  for (int64_t r = 0; r < 64; ++r) {
    for (int64_t s = 0; s < 64; ++s) Moves::Copy(work, 64 * r + s, tile, r * rowStride + s);
  }
}

// In place through two halves of the work buffer (4096 elements each): a
// tile that is its own partner through the first alone; a pair of tiles at
// the visit of the smaller, both permuted before either is written back.
// Below one tile nothing is touched.
template <int32_t ElementBytes>
void TilesInPlace(uint8_t* data, int32_t n, const int32_t* table, uint8_t* work,
                  TileKernel kernel) {
  const int64_t tiles = n >> 12;
  if (tiles == 0) return;
  const int32_t* pairs = table + tiles;
  const int64_t rowStride = n / 64;
  uint8_t* first = work;
  uint8_t* second = work + kTileElements * ElementBytes;
  const auto permute = [&](uint8_t* tile) {
    kernel(reinterpret_cast<float*>(tile), kTileElements, pairs);
  };
  for (int64_t i = 0; i < tiles; ++i) {
    const int64_t p = table[i];
    if (p < 64 * i) continue;
    uint8_t* own = data + 64 * i * ElementBytes;
    TileToWork<ElementBytes>(own, rowStride, first);
    permute(first);
    if (p == 64 * i) {
      WorkToTile<ElementBytes>(first, own, rowStride);
      continue;
    }
    uint8_t* partner = data + p * ElementBytes;
    TileToWork<ElementBytes>(partner, rowStride, second);
    permute(second);
    WorkToTile<ElementBytes>(first, partner, rowStride);
    WorkToTile<ElementBytes>(second, own, rowStride);
  }
}

// Source to a separate destination: each destination tile from its
// partner source tile, through the first half only.
template <int32_t ElementBytes>
void TilesCopy(const uint8_t* source, uint8_t* destination, int32_t n, const int32_t* table,
               uint8_t* work, TileKernel kernel) {
  const int64_t tiles = n >> 12;
  const int32_t* pairs = table + tiles;
  const int64_t rowStride = n / 64;
  for (int64_t i = 0; i < tiles; ++i) {
    TileToWork<ElementBytes>(source + table[i] * ElementBytes, rowStride, work);
    kernel(reinterpret_cast<float*>(work), kTileElements, pairs);
    WorkToTile<ElementBytes>(work, destination + 64 * i * ElementBytes, rowStride);
  }
}

}  // namespace
