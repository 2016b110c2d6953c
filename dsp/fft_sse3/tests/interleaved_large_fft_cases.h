// The interleaved large-order drivers of column 1 through their own
// interface, against the double-precision reference, both directions, every
// scale option, in place and out of place (bit for bit the same), aligned
// and unaligned arrays, the work buffer exactly workBytes with guards. The
// orders are instantiated by the including test file.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "dsp/core/tests/fft_reference.h"
#include "dsp/core/tests/support/guarded_buffer.h"
#include "dsp/fft_sse3/interleaved_large_fft.h"
#include "dsp/fft_sse3/tests/column_guard.h"
#include "dsp/fft_sse3/tests/interleaved_signal.h"

class InterleavedLargeOrders : public testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override { SKIP_UNLESS_COLUMN_RUNS(1); }
};

TEST_P(InterleavedLargeOrders, DriversMatchTheReference) {
  using Drivers = InterleavedLargeFft<column1::Column>;
  using DriverFn = void (*)(const FftPlanRecord*, const float*, float*, int32_t, float*);
  const int32_t order = GetParam();
  const int64_t n = int64_t{1} << order;
  const fft_reference::Spectrum x = fft_reference::RandomSignal(n, uint32_t(order + 1300));
  // Per scale option: in place or not, the offsets of source and destination.
  struct Case {
    int32_t option;
    bool inPlace;
    int32_t from, to;
  };
  const Case cases[] = {{FftScaleNone, false, 0, 0},
                        {FftScaleForward, true, 8, 8},
                        {FftScaleInverse, false, 4, 8},
                        {FftScaleSqrt, true, 0, 0}};
  for (const auto& [driver, sign] : {std::pair<DriverFn, int32_t>{Drivers::LargeFftForward, -1},
                                     std::pair<DriverFn, int32_t>{Drivers::LargeFftInverse, +1}}) {
    const fft_reference::Spectrum want = fft_reference::Dft(x, sign);
    for (const Case& c : cases) {
      const std::string where = "order " + std::to_string(order) + " sign " + std::to_string(sign) +
                                " option " + std::to_string(c.option);
      Column1Tables plan(order, c.option);
      const bool scaled = sign < 0 ? plan->scaleForward != 0 : plan->scaleInverse != 0;
      const double factor = scaled ? double(plan->scaleFactor) : 1.0;
      GuardedBuffer work(plan->workBytes, 0);
      InterleavedSignal in(n, c.from), out(n, c.to);
      in.Set(x);
      float* destination = c.inPlace ? in.Floats() : out.Floats();
      driver(plan.Get(), in.Floats(), destination, order, work.Floats());
      InterleavedSignal& result = c.inPlace ? in : out;
      fft_reference::Spectrum got = result.Get();
      for (auto& v : got) v /= factor;
      EXPECT_LT(fft_reference::RelativeL2(got, want), fft_reference::ErrorBound(order)) << where;
      EXPECT_TRUE(in.values.GuardsIntact() && out.values.GuardsIntact() && work.GuardsIntact()) << where;
      if (c.inPlace) continue;
      // The source is left alone, and in place gives the same bits.
      bool unchanged = true;
      for (int64_t k = 0; k < n && unchanged; ++k) {
        unchanged = in.Floats()[2 * k] == float(x[size_t(k)].real()) &&
                    in.Floats()[2 * k + 1] == float(x[size_t(k)].imag());
      }
      EXPECT_TRUE(unchanged) << where << ": source changed";
      driver(plan.Get(), in.Floats(), in.Floats(), order, work.Floats());
      EXPECT_TRUE(in.SameBits(out)) << where << ": in place differs";
    }
  }
}
