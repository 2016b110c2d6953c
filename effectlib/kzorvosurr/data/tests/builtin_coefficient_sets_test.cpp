/*
 * Checks the built-in coefficient records: field offsets, key order, zero padding, peak levels,
 * text lengths and a checksum over the whole array. The separate tests tell which property broke,
 * while the checksum catches a change of even one byte that keeps within the other limits.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <set>
#include <tuple>

#include "effectlib/kzorvosurr/data/builtin_coefficient_sets.h"
#include "effectlib/kzorvosurr/data/table_checksum.h"
#include "effectlib/kzorvosurr/data/tests/table_peaks.h"

namespace {

using table_test::PeakOf;

TEST(CoefficientSet, FieldsInOrderWithoutGaps) {
  EXPECT_EQ(offsetof(CoefficientSet, name), 0u);
  EXPECT_EQ(offsetof(CoefficientSet, note), 256u);
  EXPECT_EQ(offsetof(CoefficientSet, reserved1), 512u);
  EXPECT_EQ(offsetof(CoefficientSet, speakerKey), 516u);
  EXPECT_EQ(offsetof(CoefficientSet, reserved2), 520u);
  EXPECT_EQ(offsetof(CoefficientSet, angle), 524u);
  EXPECT_EQ(offsetof(CoefficientSet, length), 528u);
  EXPECT_EQ(offsetof(CoefficientSet, azimuthKey), 532u);
  EXPECT_EQ(offsetof(CoefficientSet, alphaKey), 536u);
  EXPECT_EQ(offsetof(CoefficientSet, gain), 540u);
  EXPECT_EQ(offsetof(CoefficientSet, responseA), 544u);
  EXPECT_EQ(offsetof(CoefficientSet, responseB), 544u + 4096u);
  // 512 records take the store's 4,472,832 bytes.
  EXPECT_EQ(512 * sizeof(CoefficientSet), 4472832u);
}

// The alpha key changes fastest, then the azimuth key, then the speaker key. Record 37 has 37 / 16
// = 2, speaker key 20; 37 / 4 % 4 = 1, azimuth key 7 at 40 degrees; and 37 % 4 = 1, alpha key 4.
TEST(BuiltInCoefficientSets, KeysInStoredOrder) {
  const int32_t speakers[5] = {10, 15, 20, 30, 5};
  const int32_t azimuths[4] = {5, 7, 9, 11};
  const int32_t angles[4] = {30, 40, 50, 60};
  const int32_t alphas[4] = {2, 4, 6, 0};
  for (int32_t i = 0; i < BuiltInCoefficientSetCount; ++i) {
    const CoefficientSet& c = BuiltInCoefficientSets[i];
    EXPECT_EQ(c.speakerKey, speakers[i / 16]) << i;
    EXPECT_EQ(c.azimuthKey, azimuths[i / 4 % 4]) << i;
    EXPECT_EQ(c.angle, angles[i / 4 % 4]) << i;
    EXPECT_EQ(c.alphaKey, alphas[i % 4]) << i;
    EXPECT_EQ(c.length, 512) << i;
    EXPECT_EQ(c.gain, 1.0f) << i;
    EXPECT_EQ(c.reserved1, 0) << i;
    EXPECT_EQ(c.reserved2, 0) << i;
  }
}

// A set drops duplicates, so 80 entries from 80 records mean that no key triple repeats.
TEST(BuiltInCoefficientSets, EveryKeyCombinationOnce) {
  std::set<std::tuple<int32_t, int32_t, int32_t>> keys;
  for (const CoefficientSet& c : BuiltInCoefficientSets) keys.insert({c.speakerKey, c.azimuthKey, c.alphaKey});
  EXPECT_EQ(keys.size(), 80u);
}

TEST(BuiltInCoefficientSets, ResponsesAndTexts) {
  for (const CoefficientSet& c : BuiltInCoefficientSets) {
    SCOPED_TRACE(c.name);
    for (const float* r : {c.responseA, c.responseB}) {
      EXPECT_EQ(r[0], 0.0f);
      EXPECT_EQ(r[511], 0.0f);
      // ASSERT leaves the test at the first nonzero sample, instead of reporting up to 512
      // failures for one response.
      for (int32_t k = 512; k < 1024; ++k) ASSERT_EQ(r[k], 0.0f) << k;
    }
    EXPECT_GE(PeakOf(c.responseA, 512), 0.37f);
    EXPECT_LE(PeakOf(c.responseA, 512), 0.72f);
    EXPECT_LE(PeakOf(c.responseB, 512), 0.21f);
    EXPECT_GT(std::strlen(c.name), 0u);
    // A length below 256 puts the terminating zero inside the field; otherwise strlen would run on
    // into the field that follows.
    EXPECT_LT(std::strlen(c.name), 256u);
    EXPECT_GT(std::strlen(c.note), 0u);
    EXPECT_LT(std::strlen(c.note), 256u);
  }
}

TEST(BuiltInCoefficientSets, ChecksumIsThatTheGeneratorWrote) {
  // The sum covers keys, texts and padding samples as well: 80 x 8736 = 698880 bytes.
  EXPECT_EQ(TableChecksum(BuiltInCoefficientSets, sizeof BuiltInCoefficientSets), BuiltInCoefficientSetsChecksum);
}

}  // namespace
