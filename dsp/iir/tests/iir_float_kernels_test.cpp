// The float kernels of columns 1 to 3 on their own: numerators against
// double sums, recursions against sample-by-sample double recursions, the
// exact ranges they write, and the one-sample steps.
#include "dsp/iir/iir_float_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dsp/iir/tests/iir_kernel_test_support.h"
#include "dsp/iir/tests/iir_reference.h"

namespace {

template <typename Column>
class IirFloatKernelTest : public testing::Test {
 protected:
  using Kernels = IirFloatKernelSet<Column>;
  // The index selects the column that builds the records, while Column selects the kernels that
  // read them, so a table is read by the column it was laid out for.
  static constexpr int32_t kColumn = Column::kIndex;
};

TYPED_TEST_SUITE(IirFloatKernelTest, KernelColumns);

TYPED_TEST(IirFloatKernelTest, NumeratorSumsTheWindowsAtEveryOffset) {
  for (int32_t n : {0, 1, 2, 3, 4, 5, 8, 13}) {
    const IirTaps taps = StableRandomTaps(n, uint32_t(n + 1));
    Padded<float> groups = TapGroups(taps.b);
    // With its n older samples the count 1024 - n needs 1024 sources, as many floats as a
    // 4096-byte work buffer holds. A count of 0 must leave w untouched.
    for (int64_t count : {0, 1, 2, 3, 4, 5, 17, 1024 - n}) {
      // Sources on every 4-byte position within 16 bytes and off 4-byte
      // boundaries.
      for (int32_t offset : {0, 4, 8, 12, 1, 2, 3}) {
        const std::vector<float> x = RandomSignal(count + n, uint32_t(count));
        // Each output spans n + 1 sources, so count outputs need count + n of them.
        Padded<float> src(count + n, offset), w(count);
        for (int64_t i = 0; i < count + n; ++i) src.Set(i, x[size_t(i)]);
        TestFixture::Kernels::IirBlockNumerator(src.Data(), w.Data(), int32_t(count), groups.Data(),
                                                n);
        const std::vector<double> expected = NumeratorReference(taps.b, x, count);
        for (int64_t i = 0; i < count; ++i) {
          ASSERT_NEAR(w.Get(i), expected[size_t(i)], 1e-6)
              << "order " << n << " count " << count << " offset " << offset << " i " << i;
        }
        // A vector store running past the last output would damage the guards even when every sum
        // is right.
        EXPECT_TRUE(w.GuardsIntact()) << "order " << n << " count " << count;
      }
    }
  }
}

// y[0..N-1] is history and stays; y[N..N+count-1] is written; nothing else.
TYPED_TEST(IirFloatKernelTest, RecursionMatchesASampleBySampleRecursion) {
  for (int32_t n : {1, 2, 3, 4, 5, 9, 13}) {
    const IirTaps taps = StableRandomTaps(n, uint32_t(20 + n));
    ColumnRecord record(this->kColumn, taps);
    // The counts leave remainders of 0, 1 and 3 after groups of four, both alone and behind full
    // groups; the biquad test below adds remainder 2.
    for (int32_t count : {0, 1, 3, 4, 5, 7, 8, 20, 21, 23, 1021}) {
      const std::vector<float> w = RandomSignal(count, uint32_t(count + 1));
      const std::vector<float> history = RandomSignal(n, uint32_t(n + 2));
      // The byte offset is 1, 5 or 13 for remainders 0, 1 and 3, so stores into y may not assume
      // even float alignment.
      Padded<float> wArray(count), y(n + count, 4 * (count % 4) + 1);
      for (int32_t i = 0; i < count; ++i) wArray.Set(i, w[size_t(i)]);
      for (int32_t i = 0; i < n; ++i) y.Set(i, history[size_t(i)]);
      TestFixture::Kernels::IirBlockRecursion(wArray.Data(), y.Data(), count, record->lookAheadRows,
                                              n);
      const std::vector<double> expected = RecursionReference(taps.a, w, ToDouble(history));
      for (int32_t i = 0; i < n; ++i) ASSERT_EQ(y.Get(i), history[size_t(i)]);
      for (int32_t i = n; i < n + count; ++i) {
        // Rounding errors feed back through the recursion and scale with the output, so the bound
        // grows with its magnitude.
        ASSERT_NEAR(y.Get(i), expected[size_t(i)], 2e-6 * (1 + std::fabs(expected[size_t(i)])))
            << "order " << n << " count " << count << " i " << i;
      }
      EXPECT_TRUE(y.GuardsIntact()) << "order " << n << " count " << count;
    }
  }
}

TYPED_TEST(IirFloatKernelTest, BiquadNumeratorAndRecursion) {
  const IirTaps taps = StableRandomTaps(2, 77);
  ColumnRecord record(this->kColumn, taps);
  for (int32_t count : {0, 1, 2, 3, 4, 5, 9, 10, 16, 1022}) {
    for (int32_t offset : {0, 4, 8, 12, 2}) {
      const std::vector<float> x = RandomSignal(count + 2, uint32_t(count + offset));
      Padded<float> src(count + 2, offset), w(count);
      for (int32_t i = 0; i < count + 2; ++i) src.Set(i, x[size_t(i)]);
      TestFixture::Kernels::BiquadBlockNumerator(src.Data(), w.Data(), count, record->tapsX4);
      const std::vector<double> sums = NumeratorReference(taps.b, x, count);
      // The recursion reference gets the kernel's own float numerators rather than the double
      // sums, so rounding in the numerator is not counted against the recursion.
      std::vector<float> wValues;
      for (int32_t i = 0; i < count; ++i) {
        ASSERT_NEAR(w.Get(i), sums[size_t(i)], 1e-6) << count << " " << offset << " " << i;
        wValues.push_back(w.Get(i));
      }
      EXPECT_TRUE(w.GuardsIntact());

      Padded<float> y(count + 2, offset);
      // The history is stored oldest first: y[0] is two samples back and y[1] one.
      y.Set(0, 0.5f);
      y.Set(1, -0.25f);
      TestFixture::Kernels::BiquadBlockRecursion(w.Data(), y.Data(), count, record->lookAheadRows);
      const std::vector<double> expected =
          RecursionReference(taps.a, wValues, std::vector<double>{0.5, -0.25});
      for (int32_t i = 0; i < count + 2; ++i) {
        ASSERT_NEAR(y.Get(i), expected[size_t(i)], 2e-6 * (1 + std::fabs(expected[size_t(i)])))
            << count << " " << i;
      }
      EXPECT_TRUE(y.GuardsIntact());
    }
  }
}

// Bit for bit the transposed direct form II step in float, for the orders
// that take four, two and single cells at the end.
TYPED_TEST(IirFloatKernelTest, StepIsTheTransposedDirectFormStep) {
  for (int32_t n : {1, 2, 3, 4, 5, 6, 7, 8, 11}) {
    const IirTaps taps = StableRandomTaps(n, uint32_t(30 + n));
    ColumnRecord record(this->kColumn, taps);
    const float* b = record->coefficients;
    // a1..aN follow b0..bN directly, so with a at b + n, a[1] is the first feedback coefficient.
    const float* a = b + n;
    std::vector<float> d(size_t(n + 1), 0.0f);
    for (float x : RandomSignal(50, uint32_t(n))) {
      const float y = b[0] * x + d[0];
      // Rising order matters, as cell k needs the old value of cell k + 1. The grouping matters
      // too: float addition is not associative, and the results are compared by their bits.
      for (int32_t k = 0; k < n; ++k)
        d[size_t(k)] = (b[k + 1] * x - a[k + 1] * y) + d[size_t(k + 1)];
      float out = 0.0f;
      TestFixture::Kernels::IirStep(&x, &out, record.Get());
      ASSERT_EQ(std::memcmp(&out, &y, 4), 0) << "order " << n;
    }
    // This covers cell N as well, which the step reads but must leave at zero.
    for (int32_t k = 0; k <= n; ++k)
      EXPECT_EQ(std::memcmp(&record->delayLine[k], &d[size_t(k)], 4), 0);
  }
}

TYPED_TEST(IirFloatKernelTest, StepOfOrderZeroIsAGainAndKeepsTheDelayLine) {
  const IirColumnOps& ops = kIirColumns[this->kColumn];
  int32_t bytes = 0;
  // create refuses order 0, so the record is sized and built in the test's own memory.
  ASSERT_EQ(ops.stateSize(0, &bytes, IirTagOrderN), StatusOk);
  std::vector<uint8_t> memory(static_cast<size_t>(bytes));
  // The taps are b0 = 3 and a0 = 2, so the stored gain is 3 * 0.5 = 1.5.
  const float taps[2] = {3.0f, 2.0f};
  IirState* state = nullptr;
  ASSERT_EQ(ops.buildState(&state, taps, 0, nullptr, memory.data(), IirTagOrderN), StatusOk);
  // A step that added cell 0 would return 10.125 instead of 1.125.
  state->delayLine[0] = 9.0f;
  float x = 0.75f;
  float y = 0.0f;
  TestFixture::Kernels::IirStep(&x, &y, state);
  EXPECT_EQ(y, 0.75f * 1.5f);
  EXPECT_EQ(state->delayLine[0], 9.0f);
  // In place: x is read before y is written.
  TestFixture::Kernels::IirStep(&x, &x, state);
  EXPECT_EQ(x, 0.75f * 1.5f);
}

}  // namespace
