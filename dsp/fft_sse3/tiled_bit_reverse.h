// The element-size independent parts of the bit-reversal kernels (columns 1
// to 3): the pair-list permutation in place and the 64 x 64 tile loops of
// the blocked reversal, on elements of Element's size (uint32_t for a float
// array, uint64_t for interleaved complex floats), moved bit for bit at any
// alignment. Templates over the column so that every column has its own
// copy. Included only by column files.
#pragma once

#include <cstdint>

#include "dsp/core/byte_access.h"

namespace {

constexpr int64_t kTileElements = 4096;

template <typename Element>
inline void SwapElements(uint8_t* data, int64_t a, int64_t b) {
  uint8_t* x = data + sizeof(Element) * a;
  uint8_t* y = data + sizeof(Element) * b;
  const Element u = LoadAs<Element>(x), v = LoadAs<Element>(y);
  StoreAs(x, v);
  StoreAs(y, u);
}

// N >= 4 elements, the BitReversePairTable of order log2 N: listed pairs of
// groups (2m, 2m + 1, N/2 + 2m, N/2 + 2m + 1) exchanged, then group 0 and
// the self-reversed groups permuted where they stand.
template <typename Column, typename Element>
void PairListInPlace(uint8_t* data, int64_t n, const int32_t* table) {
  const int64_t half = n / 2;
  const int32_t* entry = table;
  for (; *entry != 0; entry += 2) {
    const int64_t m = entry[0] / 4, r = entry[1] / 4;
    SwapElements<Element>(data, 2 * m, 2 * r);
    SwapElements<Element>(data, 2 * m + 1, half + 2 * r);
    SwapElements<Element>(data, half + 2 * m, 2 * r + 1);
    SwapElements<Element>(data, half + 2 * m + 1, half + 2 * r + 1);
  }
  for (int64_t m = 0;;) {
    SwapElements<Element>(data, 2 * m + 1, half + 2 * m);
    const int32_t next = *++entry;
    if (next == 0) break;
    m = next / 4;
  }
}

// The rows of one 64 x 64 tile between the array (rows `rowStride` elements
// apart) and a compact tile in the work buffer, element by element.
template <typename Column, typename Element>
void TileToWork(const uint8_t* tile, int64_t rowStride, uint8_t* work) {
  constexpr int64_t e = sizeof(Element);
  for (int64_t r = 0; r < 64; ++r) {
    for (int64_t s = 0; s < 64; ++s) StoreAs(work + e * (64 * r + s), LoadAs<Element>(tile + e * (r * rowStride + s)));
  }
}

template <typename Column, typename Element>
void WorkToTile(const uint8_t* work, uint8_t* tile, int64_t rowStride) {
  constexpr int64_t e = sizeof(Element);
  for (int64_t r = 0; r < 64; ++r) {
    for (int64_t s = 0; s < 64; ++s) StoreAs(tile + e * (r * rowStride + s), LoadAs<Element>(work + e * (64 * r + s)));
  }
}

// In place, from a BlockedBitReverseTable (tile entries, then the pair
// list): tile pairs exchanged through the two halves of the work buffer
// (one tile each), a self-partnered tile through the first. N < 4096: nothing.
template <typename Column, typename Element, typename TileKernel>
void TilesInPlace(uint8_t* data, int64_t n, const int32_t* table, uint8_t* work,
                  TileKernel tileKernel) {
  constexpr int64_t e = sizeof(Element);
  const int64_t tiles = n >> 12;
  if (tiles == 0) return;
  const int32_t* pairs = table + tiles;
  const int64_t rowStride = n / 64;
  uint8_t* first = work;
  uint8_t* second = work + e * kTileElements;
  for (int64_t i = 0; i < tiles; ++i) {
    const int64_t p = table[i];
    uint8_t* own = data + e * 64 * i;
    if (p < 64 * i) continue;
    TileToWork<Column, Element>(own, rowStride, first);
    tileKernel(first, pairs);
    if (p == 64 * i) {
      WorkToTile<Column, Element>(first, own, rowStride);
      continue;
    }
    uint8_t* partner = data + e * p;
    TileToWork<Column, Element>(partner, rowStride, second);
    tileKernel(second, pairs);
    WorkToTile<Column, Element>(first, partner, rowStride);
    WorkToTile<Column, Element>(second, own, rowStride);
  }
}

// The out-of-place tile loop: destination tile i from the source tile at
// the columns of entry i, through the first half of the work buffer.
template <typename Column, typename Element, typename TileKernel>
void TilesCopy(const uint8_t* source, uint8_t* destination, int64_t n, const int32_t* table,
               uint8_t* work, TileKernel tileKernel) {
  constexpr int64_t e = sizeof(Element);
  const int64_t tiles = n >> 12;
  const int32_t* pairs = table + tiles;
  const int64_t rowStride = n / 64;
  for (int64_t i = 0; i < tiles; ++i) {
    TileToWork<Column, Element>(source + e * table[i], rowStride, work);
    tileKernel(work, pairs);
    WorkToTile<Column, Element>(work, destination + e * 64 * i, rowStride);
  }
}

}  // namespace
