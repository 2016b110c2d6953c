/*
 * Checks the size, zero end samples and peak ranges of the stereo filter tables, then their
 * checksum.
 */
#include <gtest/gtest.h>

#include "effectlib/kzorvosurr/data/stereo_filter_tables.h"
#include "effectlib/kzorvosurr/data/table_checksum.h"
#include "effectlib/kzorvosurr/data/tests/table_peaks.h"

namespace {

using table_test::PeakOf;

TEST(StereoFilterTables, FiveTablesOfTwo256TapResponses) {
  // 2048 bytes are 512 floats: two responses of 256 each, with B starting at sample 256.
  static_assert(sizeof StereoFilterTables == 5 * 2048);
  for (int32_t i = 0; i < StereoFilterTableCount; ++i) {
    const float* a = StereoFilterTables[i];
    const float* b = a + 256;
    EXPECT_EQ(a[0], 0.0f) << i;
    EXPECT_EQ(a[255], 0.0f) << i;
    EXPECT_EQ(b[0], 0.0f) << i;
    EXPECT_EQ(b[255], 0.0f) << i;
    // The lower limits also reject a response that is all zeros, which the end-sample checks would
    // pass.
    EXPECT_GE(PeakOf(a, 256), 0.33f) << i;
    EXPECT_LE(PeakOf(a, 256), 0.42f) << i;
    EXPECT_GE(PeakOf(b, 256), 0.06f) << i;
    EXPECT_LE(PeakOf(b, 256), 0.17f) << i;
  }
}

TEST(StereoFilterTables, ChecksumIsThatTheGeneratorWrote) {
  EXPECT_EQ(TableChecksum(StereoFilterTables, sizeof StereoFilterTables), StereoFilterTablesChecksum);
}

}  // namespace
