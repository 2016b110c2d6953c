/*
 * Checks the text form of a GUID and its comparison operators on fixed values.
 */
#include <gtest/gtest.h>

#include "effectlib/kzorvosurr/platform/guid_text.h"
#include "effectlib/kzorvosurr/platform/wave_format.h"

namespace {

TEST(GuidText, WritesTheRegistryForm) {
  // Leading zeros have to survive: 0x00EF is written 00EF, and the first two bytes of Data4 make
  // the fourth group, 000F.
  const GUID g = {0x0123ABCD, 0x00EF, 0xA001, {0x00, 0x0F, 0xF0, 0x12, 0x34, 0x56, 0x78, 0x9A}};
  EXPECT_EQ(GuidToString(g), "{0123ABCD-00EF-A001-000F-F0123456789A}");
  EXPECT_EQ(GuidToString(KSDATAFORMAT_SUBTYPE_IEEE_FLOAT),
            "{00000003-0000-0010-8000-00AA00389B71}");
  EXPECT_EQ(GuidToString(KSDATAFORMAT_SUBTYPE_PCM), "{00000001-0000-0010-8000-00AA00389B71}");
}

TEST(GuidText, ComparesEveryByte) {
  const GUID base = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_TRUE(base == base);
  // Fields 0 to 2 are the three integers and 3 to 10 the bytes of Data4; each round flips one bit
  // in one of them.
  for (int field = 0; field < 11; ++field) {
    GUID other = base;
    if (field == 0) other.Data1 ^= 0x80000000u;
    if (field == 1) other.Data2 ^= 1;
    if (field == 2) other.Data3 ^= 0x100;
    if (field >= 3) other.Data4[field - 3] ^= 0x40;
    EXPECT_FALSE(base == other) << field;
    EXPECT_TRUE(base != other) << field;
  }
}

}  // namespace
