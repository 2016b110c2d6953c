// Column 1's bit-reversal permutations, each against a plain scalar
// permutation, bit for bit (NaN payloads and negative zeros among the
// values): every kernel of the family over a table of sizes (both sides of
// the copy kernels' switch to destination order included) and of data
// offsets, in place twice giving back the start, copies leaving the source
// alone; the tiled reversals in place and copying with their work buffers
// of exactly the documented size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dsp/core/fft_tables.h"
#include "dsp/core/tests/support/guarded_buffer.h"
#include "dsp/fft_sse3/bit_reverse_kernels.h"
#include "dsp/fft_sse3/fft_table_builders.h"
#include "dsp/fft_sse3/tests/column_guard.h"

namespace {

using Reverse = BitReverseKernels<column1::Column>;
using Tables = FftTableBuilders<column1::Column>;

int64_t ReverseBits(int64_t x, int32_t bits) {
  int64_t r = 0;
  for (int32_t b = 0; b < bits; ++b) r |= ((x >> b) & 1) << (bits - 1 - b);
  return r;
}

// Distinct 32-bit words, quiet and signalling NaNs with payloads and
// negative zeros among them (as floats, and as halves of doubles).
std::vector<uint8_t> Patterns(int64_t bytes) {
  std::vector<uint8_t> v(static_cast<size_t>(bytes));
  for (int64_t i = 0; i < bytes / 4; ++i) {
    const uint32_t w = i % 7 == 3    ? 0x7fc00000u | uint32_t(i)
                       : i % 13 == 6 ? 0x7f800001u + uint32_t(i % 1000)
                       : i % 11 == 5 ? 0x80000000u
                                     : uint32_t(i) * 2654435761u + 1;
    std::memcpy(&v[size_t(4 * i)], &w, 4);
  }
  return v;
}

// The plain reversal: element y from element rev_a(y).
std::vector<uint8_t> Reversed(const std::vector<uint8_t>& source, int32_t order, int32_t bytes) {
  std::vector<uint8_t> out(source.size());
  for (int64_t y = 0; y < (int64_t{1} << order); ++y) {
    std::memcpy(&out[size_t(y * bytes)], &source[size_t(ReverseBits(y, order) * bytes)],
                size_t(bytes));
  }
  return out;
}

enum class Table { Index, Pairs };

// One member of the family: its element size, table, form, the orders it
// serves and the data offsets (from a 64-byte boundary) to try. A copy
// kernel is called with (source, destination), an in-place one with
// (nullptr, data).
struct Kernel {
  const char* name;
  int32_t bytes;
  Table table;
  bool copy;
  std::vector<int32_t> orders;
  std::vector<int32_t> offsets;
  void (*run)(const uint8_t* source, uint8_t* data, int64_t n, const int32_t* table);
};

template <typename T>
T* As(uint8_t* p) {
  return reinterpret_cast<T*>(p);
}
template <typename T>
const T* As(const uint8_t* p) {
  return reinterpret_cast<const T*>(p);
}

template <typename T, void (*Fn)(T*, int64_t, const int32_t*)>
void InPlace(const uint8_t*, uint8_t* data, int64_t n, const int32_t* table) {
  Fn(As<T>(data), n, table);
}
template <typename T, void (*Fn)(const T*, T*, int64_t, const int32_t*)>
void Copying(const uint8_t* source, uint8_t* destination, int64_t n, const int32_t* table) {
  Fn(As<T>(source), As<T>(destination), n, table);
}

std::vector<Kernel> Family() {
  // The block kernels from N = 8 (no table) up to past their switch to
  // destination order (2^17 floats, 2^16 wider elements); the pair-list
  // kernels from N = 1.
  const std::vector<int32_t> blocks = {3, 4, 5, 6, 7, 10, 16, 17, 18};
  const std::vector<int32_t> pairs = {0, 1, 2, 3, 4, 5, 6, 7, 10, 12, 14};
  const std::vector<int32_t> floats = {0, 4, 8, 12}, wide = {0, 8}, complexFloats = {0, 4, 8, 12};
  return {
      {"BlocksInPlaceF32", 4, Table::Index, false, blocks, floats, InPlace<float, Reverse::BitReverseBlocksInPlaceF32>},
      {"BlocksCopyF32", 4, Table::Index, true, blocks, floats, Copying<float, Reverse::BitReverseBlocksCopyF32>},
      {"BlocksInPlaceCF32", 8, Table::Index, false, blocks, complexFloats, InPlace<float, Reverse::BitReverseBlocksInPlaceCF32>},
      {"BlocksCopyCF32", 8, Table::Index, true, blocks, complexFloats, Copying<float, Reverse::BitReverseBlocksCopyCF32>},
      {"BlocksInPlaceF64", 8, Table::Index, false, blocks, wide, InPlace<double, Reverse::BitReverseBlocksInPlaceF64>},
      {"BlocksCopyF64", 8, Table::Index, true, blocks, wide, Copying<double, Reverse::BitReverseBlocksCopyF64>},
      {"BlocksInPlaceCF64", 16, Table::Index, false, blocks, wide, InPlace<double, Reverse::BitReverseBlocksInPlaceCF64>},
      {"BlocksCopyCF64", 16, Table::Index, true, blocks, wide, Copying<double, Reverse::BitReverseBlocksCopyCF64>},
      {"PairsInPlaceF32", 4, Table::Pairs, false, pairs, floats, InPlace<float, Reverse::BitReversePairsInPlaceF32>},
      {"PairsInPlaceCF32", 8, Table::Pairs, false, pairs, complexFloats, InPlace<float, Reverse::BitReversePairsInPlaceCF32>},
      {"PairsCopyF32", 4, Table::Pairs, true, pairs, floats, Copying<float, Reverse::BitReversePairsCopyF32>},
      {"PairsCopyCF32", 8, Table::Pairs, true, pairs, complexFloats, Copying<float, Reverse::BitReversePairsCopyCF32>},
      {"PairsInPlaceCF64", 16, Table::Pairs, false, pairs, wide, InPlace<double, Reverse::BitReversePairsInPlaceCF64>},
      {"PairsInPlaceCF32Wide", 8, Table::Pairs, false, pairs, complexFloats, InPlace<float, Reverse::BitReversePairsInPlaceCF32Wide>},
      {"TileCF32", 8, Table::Pairs, false, pairs, complexFloats, InPlace<float, Reverse::BitReverseTileCF32>},
  };
}

// The kernel's table of the order, or none where the kernel reads none
// (block kernels at N = 8, pair-list copies below N = 8, pair-list kernels
// below N = 4): a null table shows it is not read.
std::vector<int32_t> TableFor(const Kernel& k, int32_t order) {
  const int64_t n = int64_t{1} << order;
  if (k.table == Table::Index ? order == 3 : n < (k.copy ? 8 : 4)) return {};
  std::vector<int32_t> table(size_t(n / 4) + 8, -1);
  if (k.table == Table::Index) {
    Tables::BuildBitReverseIndex(order, table.data());
  } else {
    column0::BuildBitReversePairs(order, table.data());
  }
  return table;
}

class Column1Permutations : public testing::Test {
 protected:
  void SetUp() override { SKIP_UNLESS_COLUMN_RUNS(1); }
};

TEST_F(Column1Permutations, EveryKernelIsThePlainReversal) {
  for (const Kernel& k : Family()) {
    for (int32_t order : k.orders) {
      const int64_t n = int64_t{1} << order, bytes = n * k.bytes;
      const std::vector<int32_t> table = TableFor(k, order);
      const int32_t* t = table.empty() ? nullptr : table.data();
      const std::vector<uint8_t> source = Patterns(bytes), want = Reversed(source, order, k.bytes);
      for (int32_t offset : k.offsets) {
        const std::string where = std::string(k.name) + " order " + std::to_string(order) +
                                  " offset " + std::to_string(offset);
        GuardedBuffer data(bytes, offset);
        std::memcpy(data.Bytes(), source.data(), size_t(bytes));
        if (k.copy) {
          // The destination at this offset and at another.
          for (int32_t other : {offset, (offset + 8) % 16}) {
            GuardedBuffer out(bytes, other);
            out.Fill(0x5a);
            k.run(data.Bytes(), out.Bytes(), n, t);
            EXPECT_EQ(std::memcmp(out.Bytes(), want.data(), size_t(bytes)), 0) << where << " to " << other;
            EXPECT_TRUE(out.GuardsIntact()) << where;
          }
          EXPECT_EQ(std::memcmp(data.Bytes(), source.data(), size_t(bytes)), 0) << where;
        } else {
          k.run(nullptr, data.Bytes(), n, t);
          EXPECT_EQ(std::memcmp(data.Bytes(), want.data(), size_t(bytes)), 0) << where;
          k.run(nullptr, data.Bytes(), n, t);
          EXPECT_EQ(std::memcmp(data.Bytes(), source.data(), size_t(bytes)), 0) << where << " twice";
        }
        EXPECT_TRUE(data.GuardsIntact()) << where;
      }
    }
  }
}

// The reversals of the small cases, spelled out: a block kernel at N = 8
// exchanges only elements 1 and 4, 3 and 6; at N = 16 element 4q + t goes
// to 4 rev_2(t) + rev_2(q); an in-place pair-list kernel at N = 4 exchanges
// 1 and 2; a pair-list copy at N = 4 gives 0, 2, 1, 3.
TEST_F(Column1Permutations, SmallCasesMoveTheDocumentedElements) {
  alignas(16) float eight[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  Reverse::BitReverseBlocksInPlaceF32(eight, 8, nullptr);
  const float eightWant[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(eight[i], eightWant[i]) << i;

  alignas(16) float sixteen[16];
  for (int32_t i = 0; i < 16; ++i) sixteen[i] = float(i);
  const int32_t index16[5] = {0, 4, 2, 6, 0};
  Reverse::BitReverseBlocksInPlaceF32(sixteen, 16, index16);
  const int32_t rev2[4] = {0, 2, 1, 3};
  for (int32_t q = 0; q < 4; ++q) {
    for (int32_t t = 0; t < 4; ++t) EXPECT_EQ(sixteen[4 * rev2[t] + rev2[q]], float(4 * q + t));
  }

  float four[4] = {10, 11, 12, 13}, copied[4] = {};
  const int32_t order2[2] = {0, 0};
  Reverse::BitReversePairsInPlaceF32(four, 4, order2);
  EXPECT_TRUE(four[0] == 10 && four[1] == 12 && four[2] == 11 && four[3] == 13);
  Reverse::BitReversePairsCopyF32(four, copied, 4, nullptr);
  EXPECT_TRUE(copied[0] == 10 && copied[1] == 11 && copied[2] == 12 && copied[3] == 13);
}

// The tiled reversals: N below 4096 untouched; 4096 one tile its own
// partner; 8192 two tiles their own partners; 16384 tiles 1 and 2
// exchanged; 2^20 with the plan's table. In place with exactly 65536
// (complex floats) or 32768 (floats) bytes of work buffer, copying with
// 16384.
TEST_F(Column1Permutations, TiledReversals) {
  for (int32_t order : {11, 12, 13, 14, 16, 20}) {
    const int32_t n = int32_t{1} << order;
    std::vector<int32_t> table(size_t(n >> 12) + 1025 + 8, 0);
    if (order >= 12) Tables::BuildBlockedBitReverseTable(order, 6, table.data());
    for (int32_t bytes : {8, 4}) {
      const std::vector<uint8_t> source = Patterns(int64_t{n} * bytes);
      const std::vector<uint8_t> want = order < 12 ? source : Reversed(source, order, bytes);
      for (int32_t offset : {0, 4, 8}) {
        const std::string where = "order " + std::to_string(order) + " element " +
                                  std::to_string(bytes) + " offset " + std::to_string(offset);
        GuardedBuffer data(int64_t{n} * bytes, offset), work(8192 * bytes, 0);
        std::memcpy(data.Bytes(), source.data(), source.size());
        if (bytes == 8) {
          Reverse::BlockedBitReverse(data.Floats(), n, table.data(), work.Floats());
        } else {
          Reverse::SplitBlockedBitReverse(data.Floats(), n, table.data(), work.Floats());
          if (order >= 12) {
            GuardedBuffer out(int64_t{n} * 4, (offset + 4) % 16), half(16384, 0);
            Reverse::SplitBlockedBitReverseCopy(As<float>(const_cast<uint8_t*>(source.data())), out.Floats(), n,
                                                table.data(), half.Floats());
            EXPECT_EQ(std::memcmp(out.Bytes(), want.data(), want.size()), 0) << where << " copy";
            EXPECT_TRUE(out.GuardsIntact() && half.GuardsIntact()) << where;
          }
        }
        EXPECT_EQ(std::memcmp(data.Bytes(), want.data(), want.size()), 0) << where;
        EXPECT_TRUE(data.GuardsIntact() && work.GuardsIntact()) << where;
      }
    }
  }
}

}  // namespace
