// The pair-list design of the bit-reversal kernels, for any element size:
// the walk of a BitReversePairTable and the group moves it drives. Group m
// is the elements 2m, 2m + 1, N/2 + 2m, N/2 + 2m + 1; the table lists the
// pairs (4m, 4r) of groups that exchange, then (behind a 0) the
// self-reversed groups other than 0, closed by a 0. Included only by the
// column files.
#pragma once

#include <cstdint>

#include "dsp/fft_sse3/bit_reverse_moves.h"

namespace {

// Each listed pair of groups, then group 0 and the self-reversed groups in
// table order (largest first).
template <typename Groups>
void WalkPairList(const int32_t* table, const Groups& groups) {
  const int32_t* entry = table;
  for (; *entry != 0; entry += 2) groups.Pair(entry[0] / 4, entry[1] / 4);
  for (int64_t m = 0;;) {
    groups.Self(m);
    const int32_t next = *++entry;
    if (next == 0) break;
    m = next / 4;
  }
}

// In place, one element at a time.
template <typename Moves>
struct SwappedGroups {
  uint8_t* data;
  int64_t half;
  void Pair(int64_t m, int64_t r) const {
    Moves::Swap(data, 2 * m, 2 * r);
    Moves::Swap(data, 2 * m + 1, half + 2 * r);
    Moves::Swap(data, half + 2 * m, 2 * r + 1);
    Moves::Swap(data, half + 2 * m + 1, half + 2 * r + 1);
  }
  // Elements 2m and N/2 + 2m + 1 of a self-reversed group stay.
  void Self(int64_t m) const { Moves::Swap(data, 2 * m + 1, half + 2 * m); }
};

// In place, the neighbours 2m, 2m + 1 as one pair word: the new pairs of a
// group are the transposition of its partner's two pairs.
template <typename PairWord>
struct TransposedGroups {
  uint8_t* data;
  int64_t half;
  uint8_t* At(int64_t element) const { return data + element * PairWord::kElementBytes; }
  void Pair(int64_t m, int64_t r) const {
    const auto a = PairWord::Load(At(2 * m)), b = PairWord::Load(At(half + 2 * m));
    const auto c = PairWord::Load(At(2 * r)), d = PairWord::Load(At(half + 2 * r));
    PairWord::Store(At(2 * m), PairWord::Low(c, d));
    PairWord::Store(At(half + 2 * m), PairWord::High(c, d));
    PairWord::Store(At(2 * r), PairWord::Low(a, b));
    PairWord::Store(At(half + 2 * r), PairWord::High(a, b));
  }
  void Self(int64_t m) const {
    const auto a = PairWord::Load(At(2 * m)), b = PairWord::Load(At(half + 2 * m));
    PairWord::Store(At(2 * m), PairWord::Low(a, b));
    PairWord::Store(At(half + 2 * m), PairWord::High(a, b));
  }
};

// Source to destination, one element at a time.
template <typename Moves>
struct CopiedGroups {
  const uint8_t* source;
  uint8_t* destination;
  int64_t half;
  void Put(int64_t to, int64_t from) const { Moves::Copy(source, from, destination, to); }
  void Pair(int64_t m, int64_t r) const {
    Put(2 * m, 2 * r);
    Put(2 * r, 2 * m);
    Put(2 * m + 1, half + 2 * r);
    Put(2 * r + 1, half + 2 * m);
    Put(half + 2 * m, 2 * r + 1);
    Put(half + 2 * r, 2 * m + 1);
    Put(half + 2 * m + 1, half + 2 * r + 1);
    Put(half + 2 * r + 1, half + 2 * m + 1);
  }
  void Self(int64_t m) const {
    Put(2 * m, 2 * m);
    Put(2 * m + 1, half + 2 * m);
    Put(half + 2 * m, 2 * m + 1);
    Put(half + 2 * m + 1, half + 2 * m + 1);
  }
};

// N < 4 is already in order.
template <typename Groups>
void PairsInPlace(uint8_t* data, int64_t n, const int32_t* table) {
  if (n < 4) return;
  WalkPairList(table, Groups{data, n / 2});
}

// Four-byte moves. Below 8 elements the table is not read: the moves below
// are the whole reversal of 1, 2 and 4 elements.
template <int32_t ElementBytes>
void PairsCopy(const uint8_t* source, uint8_t* destination, int64_t n, const int32_t* table) {
  const CopiedGroups<ElementMoves<Word4, ElementBytes>> groups{source, destination, n / 2};
  if (n < 8) {
    groups.Put(0, 0);
    groups.Put(n - 1, n - 1);
    if (n >= 4) {
      groups.Put(1, 2);
      groups.Put(2, 1);
    }
    return;
  }
  WalkPairList(table, groups);
}

}  // namespace
