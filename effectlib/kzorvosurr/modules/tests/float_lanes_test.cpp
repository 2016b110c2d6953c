/*
 * Checks the one-float type Single and the four-float type Lanes through the operations they
 * share, so that code templated on either gives the same element values. Values go in through
 * Splat, Load or LoadPairs and come back through Store, StorePairs or First. NaN results are
 * compared as bit patterns, ordinary ones as floats.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "effectlib/kzorvosurr/modules/float_lanes.h"
#include "effectlib/kzorvosurr/tests/support/float_bits.h"

namespace {

using float_bits::Bits;
using float_bits::FromBits;

template <typename T>
float First(T v);
template <>
float First(Single v) {
  return v.v;
}
template <>
float First(Lanes v) {
  return _mm_cvtss_f32(v.v);
}

// Two quiet NaNs with their own payloads and signs: a sum or product of
// both carries the one written first, in either order and in both types.
template <typename T>
void ExpectFirstNaNWins() {
  // Compared through Bits because a NaN is unequal even to itself, and float equality could not
  // show which payload came out.
  const float a = FromBits(0x7fc00123u), b = FromBits(0xffc04560u);
  const T ta = Splat<T>(a), tb = Splat<T>(b);
  EXPECT_EQ(Bits(First(ta + tb)), Bits(a));
  EXPECT_EQ(Bits(First(tb + ta)), Bits(b));
  EXPECT_EQ(Bits(First(ta * tb)), Bits(a));
  EXPECT_EQ(Bits(First(tb * ta)), Bits(b));
  EXPECT_EQ(Bits(First(ta - tb)), Bits(a));
  // Negation must flip the sign bit alone, also on a NaN: 0x7fc00123 becomes 0xffc00123.
  EXPECT_EQ(Bits(First(-ta)), Bits(a) ^ 0x80000000u);
}

TEST(FloatLanes, SumsAndProductsKeepTheWrittenOrderOfTwoNaNs) {
  ExpectFirstNaNWins<Single>();
  ExpectFirstNaNWins<Lanes>();
}

TEST(FloatLanes, OperationsAgainstHandValues) {
  const float in[4] = {1.5f, -2.0f, 0.25f, 3.0f};
  const Lanes x = Load<Lanes>(in);
  float out[4];
  // First element: 1.5 * 2 + 1.5 - 1 = 3.5.
  Store(out, (x * Splat<Lanes>(2.0f) + x) - Splat<Lanes>(1.0f));
  EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{3.5f, -7.0f, -0.25f, 8.0f}));
  Store(out, -x);
  EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{-1.5f, 2.0f, -0.25f, -3.0f}));
  // Unaligned by design of the offsets: one float is read from in[2], and 0.25 * 4 = 1 lands in
  // out[1].
  Store(out + 1, Load<Single>(in + 2) * Single{4.0f});
  EXPECT_EQ(out[1], 1.0f);
}

TEST(FloatLanes, PairsSplitAndInterleaveAgain) {
  const float pairs[8] = {0, 10, 1, 11, 2, 12, 3, 13};
  Lanes a, b;
  LoadPairs(pairs, a, b);
  float out[8];
  Store(out, a);
  Store(out + 4, b);
  EXPECT_EQ(std::vector<float>(out, out + 8), (std::vector<float>{0, 1, 2, 3, 10, 11, 12, 13}));
  // The arguments are swapped, so each pair comes back with its halves exchanged.
  StorePairs(out, b, a);
  EXPECT_EQ(std::vector<float>(out, out + 8), (std::vector<float>{10, 0, 11, 1, 12, 2, 13, 3}));
  Single c, d;
  LoadPairs(pairs + 6, c, d);
  StorePairs(out, d, c);
  EXPECT_EQ(out[0], 13.0f);
  EXPECT_EQ(out[1], 3.0f);
}

// Groups of four from 0, then the rest one by one, each element once.
TEST(FloatLanes, ForEachElementCoversEveryElementOnce) {
  for (int32_t n : {0, 3, 4, 9}) {
    std::vector<int32_t> seen(size_t(n), 0), grouped(size_t(n), 0);
    ForEachElement(n, [&]<typename T>(int32_t i) {
      const int32_t width = sizeof(T) / sizeof(float);
      for (int32_t k = 0; k < width; ++k) {
        ++seen[size_t(i + k)];
        grouped[size_t(i + k)] = width;
      }
    });
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_EQ(seen[size_t(i)], 1) << n << ", " << i;
      // For n = 9, n / 4 * 4 is 8: elements 0 to 7 come in fours and element 8 alone.
      EXPECT_EQ(grouped[size_t(i)], i < n / 4 * 4 ? 4 : 1) << n << ", " << i;
    }
  }
}

}  // namespace
