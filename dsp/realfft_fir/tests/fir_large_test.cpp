// A filter whose inner plan fits the int32 byte counts but whose block does
// not (2^26 - 1 taps): over a gigabyte for the plan, so outside CI (label
// opt-in).
#include <gtest/gtest.h>

#include <vector>

#include "dsp/core/tests/support/counting_memory_table.h"
#include "dsp/dsp.h"

namespace {

TEST(FirCreateLarge, BlockBeyondInt32IsRefusedAndThePlanReleased) {
  const int32_t n = (int32_t{1} << 26) - 1;
  const std::vector<float> taps(static_cast<size_t>(n), 0.5f);
  memory_probe::Scope probe;
  FirState* const sentinel = reinterpret_cast<FirState*>(uintptr_t{0x5e771e});
  FirState* fir = sentinel;
  EXPECT_EQ(FirCreate(&fir, taps.data(), n, nullptr), ErrNoMemory);
  EXPECT_EQ(fir, sentinel);
  // The plan block and its scratch, both released; the block never requested.
  EXPECT_EQ(memory_probe::Get().allocations, 2);
  EXPECT_EQ(memory_probe::Get().releases, 2);
}

}  // namespace
