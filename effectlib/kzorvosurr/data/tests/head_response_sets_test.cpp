/*
 * Checks the head sets and the tails that continue them, first each for itself and then where they
 * meet. Layout, sharing between variants and peak levels are tested on the heads, stored lengths
 * and peaks on the tails. One test compares the power on both sides of tap 1024, and the last
 * recomputes both checksums.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "effectlib/kzorvosurr/data/head_response_sets.h"
#include "effectlib/kzorvosurr/data/table_checksum.h"
#include "effectlib/kzorvosurr/data/tail_responses.h"
#include "effectlib/kzorvosurr/data/tests/table_peaks.h"

namespace {

using table_test::About;
using table_test::PeakOf;
using table_test::Range;

// Compares bits, not values: 0 and -0 count as different here.
bool SameTable(const float* a, const float* b) { return std::memcmp(a, b, sizeof(float) * HeadTableLength) == 0; }

TEST(HeadResponseSets, TwelveSetsOfFiveConsecutiveTables) {
  static_assert(sizeof(HeadResponseSet) == 20480);
  static_assert(sizeof HeadResponseSets == 12 * 20480);
  const HeadResponseSet& s = HeadResponseSets[1][2];
  // The pointer difference counts floats, so h * 1024 shows that the tables follow each other
  // without a gap and can be addressed from h0 alone.
  for (int32_t h = 1; h < HeadTableCount; ++h) EXPECT_EQ(s.table[h] - s.table[0], h * 1024);
}

TEST(HeadResponseSets, VariantsShareCentreAndSurroundAndDifferInTheFrontPair) {
  for (int32_t t = 0; t < HeadFamilyCount; ++t) {
    for (int32_t v = 1; v < HeadVariantCount; ++v) {
      for (int32_t h = 2; h < HeadTableCount; ++h) {
        // Equality carries over, so comparing with variant 0 is enough to show that all four
        // variants agree.
        EXPECT_TRUE(SameTable(HeadResponseSets[t][v].table[h], HeadResponseSets[t][0].table[h]))
            << "family " << t << " variant " << v << " h" << h;
      }
      // Difference does not carry over, so every pair is compared: w < v gives 6 pairs in each
      // family.
      for (int32_t w = 0; w < v; ++w) {
        for (int32_t h = 0; h < 2; ++h) {
          EXPECT_FALSE(SameTable(HeadResponseSets[t][v].table[h], HeadResponseSets[t][w].table[h]))
              << "family " << t << " variants " << w << ", " << v << " h" << h;
        }
      }
    }
  }
}

TEST(HeadResponseSets, FamiliesDifferInEveryTable) {
  for (int32_t t = 1; t < HeadFamilyCount; ++t) {
    for (int32_t u = 0; u < t; ++u) {
      for (int32_t h = 0; h < HeadTableCount; ++h) {
        // Variant 3 stands for its family. For h2 to h4 that covers the other variants too, since
        // they share those tables; the front pairs are compared in this variant only.
        EXPECT_FALSE(SameTable(HeadResponseSets[t][3].table[h], HeadResponseSets[u][3].table[h]))
            << "families " << u << ", " << t << " h" << h;
      }
    }
  }
}

TEST(HeadResponseSets, PeaksOnTheRenderersLevelScale) {
  // About(0.072) accepts 0.0612 to 0.0828. The front pair has explicit ranges, because h0 and h1
  // differ from variant to variant.
  const Range scale[HeadTableCount] = {{0.078, 0.095}, {0.017, 0.029}, About(0.072), About(0.080), About(0.010)};
  for (int32_t t = 0; t < HeadFamilyCount; ++t) {
    for (int32_t v = 0; v < HeadVariantCount; ++v) {
      for (int32_t h = 0; h < HeadTableCount; ++h) {
        const float peak = PeakOf(HeadResponseSets[t][v].table[h], HeadTableLength);
        EXPECT_GE(peak, scale[h].low) << "head set " << t << "/" << v << " h" << h;
        EXPECT_LE(peak, scale[h].high) << "head set " << t << "/" << v << " h" << h;
      }
    }
  }
}

TEST(TailResponses, StoredLengthsAndPairs) {
  static_assert(sizeof TailResponsesFamily0 == 2 * 7168 * sizeof(float));
  static_assert(sizeof TailResponsesFamily1 == 2 * 3072 * sizeof(float));
  static_assert(sizeof TailResponsesFamily2 == 2 * 3072 * sizeof(float));
  // The pairs must point at the arrays themselves; equal contents at another address would fail.
  const float* sides[HeadFamilyCount][2] = {{TailResponsesFamily0[0], TailResponsesFamily0[1]},
                                            {TailResponsesFamily1[0], TailResponsesFamily1[1]},
                                            {TailResponsesFamily2[0], TailResponsesFamily2[1]}};
  const int32_t stored[HeadFamilyCount] = {7168, 3072, 3072};
  for (int32_t t = 0; t < HeadFamilyCount; ++t) {
    EXPECT_EQ(TailResponsePairs[t].left, sides[t][0]) << t;
    EXPECT_EQ(TailResponsePairs[t].right, sides[t][1]) << t;
    EXPECT_EQ(TailResponsePairs[t].storedLength, stored[t]) << t;
  }
}

TEST(TailResponses, PeaksAtMostFiveThousandths) {
  for (const TailResponsePair& p : TailResponsePairs) {
    EXPECT_LE(PeakOf(p.left, TailReadLength), 0.005f);
    EXPECT_LE(PeakOf(p.right, TailReadLength), 0.005f);
    EXPECT_GT(PeakOf(p.left, TailReadLength), 0.0f);
  }
}

// Accumulates in double, so that adding many small squares loses little to rounding. count must be
// above 0, as it divides the sum.
double Rms(const float* x, int32_t count) {
  double e = 0.0;
  for (int32_t i = 0; i < count; ++i) e += double(x[i]) * x[i];
  return std::sqrt(e / count);
}

// The tails continue the heads' late part at its level: the last 128 taps
// of a family's head tables (past their reflections) and the first 128 of
// its tails differ by no more than a little decay and the noise's scatter.
TEST(TailResponses, LevelContinuousAcrossTap1024) {
  for (int32_t t = 0; t < HeadFamilyCount; ++t) {
    double head = 0.0;
    for (int32_t v = 0; v < HeadVariantCount; ++v) {
      // Squaring the RMS gives mean power, which can be averaged over the 4 x 5 = 20 tables;
      // averaging RMS values would give another result. The offset 896 is 1024 - 128, the start of
      // the last 128 taps.
      for (int32_t h = 0; h < HeadTableCount; ++h) head += std::pow(Rms(HeadResponseSets[t][v].table[h] + 896, 128), 2);
    }
    head /= HeadVariantCount * HeadTableCount;
    const double l = Rms(TailResponsePairs[t].left, 128), r = Rms(TailResponsePairs[t].right, 128);
    const double tail = (l * l + r * r) / 2.0;
    // Both are powers, hence 10 log10 and not 20. A limit of 2.5 dB either way allows a power
    // ratio of up to about 1.78.
    EXPECT_LT(std::fabs(10.0 * std::log10(head / tail)), 2.5) << "family " << t << ": " << head << ", " << tail;
  }
}

TEST(HeadResponseSets, ChecksumsAreThoseTheGeneratorWrote) {
  EXPECT_EQ(TableChecksum(HeadResponseSets, sizeof HeadResponseSets), HeadResponseSetsChecksum);
  // Each call goes on from the hash of the one before, so the three arrays are hashed as one run
  // of bytes and the order of the calls matters. Family 0 enters with all 7168 samples per side,
  // including those past the 3072 that are read.
  uint64_t tails = TableChecksum(TailResponsesFamily0, sizeof TailResponsesFamily0);
  tails = TableChecksum(TailResponsesFamily1, sizeof TailResponsesFamily1, tails);
  tails = TableChecksum(TailResponsesFamily2, sizeof TailResponsesFamily2, tails);
  EXPECT_EQ(tails, TailResponsesChecksum);
}

}  // namespace
