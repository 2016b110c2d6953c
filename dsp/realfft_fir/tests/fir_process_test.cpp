// Single-rate FirProcess against a naive double-precision convolution over a
// table of tap counts and call lengths around every threshold, split calls,
// the path choice, statuses and allocation-free processing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "dsp/core/tests/support/counting_memory_table.h"
#include "dsp/dsp.h"
#include "dsp/realfft_fir/tests/fir_columns.h"

namespace {

// Fixed bound of the error relative to sum |h| max |x|, calibrated on this
// implementation (measured at most 1.2e-7 over the table and lengths).
constexpr double kBound = 1e-6;

// Call lengths around the direct form's append count H, the FFT path's 511,
// its block output count B and its block length L.
std::vector<int32_t> CallLengths(const FirState* fir) {
  const int32_t h = fir->appendCount;
  std::vector<int32_t> lengths = {1, 3, 4, 5, h - 1, h, h + 1, 511, 512, 5000};
  if (fir->fftLength > 0) {
    const int32_t l = fir->fftLength, b = l - fir->tapCount + 1;
    for (int32_t v : {b - 1, b, b + 1, 2 * b, l, l + 1, 3 * l + 7}) lengths.push_back(v);
  }
  lengths.erase(std::remove_if(lengths.begin(), lengths.end(), [](int32_t v) { return v < 1; }),
                lengths.end());
  return lengths;
}

class FirConvolution : public testing::TestWithParam<FirColumn> {
 protected:
  void SetUp() override { SKIP_UNLESS_COLUMN_RUNS(GetParam().column); }
};

// One call from a delay line, then a second call that continues it.
TEST_P(FirConvolution, MatchesTheNaiveSum) {
  const FirColumn& c = GetParam();
  for (int32_t n : {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 63, 64, 65, 127, 128, 255, 300, 1000, 1025}) {
    const std::vector<float> taps = RandomSignal(size_t(n), uint32_t(n));
    const std::vector<float> delay = RandomSignal(size_t(n), uint32_t(n) + 1);
    OwnedFir probe;
    ASSERT_EQ(c.create(probe.Out(), taps.data(), n, delay.data()), StatusOk);
    for (int32_t len : CallLengths(probe.Get())) {
      OwnedFir fir;
      ASSERT_EQ(c.create(fir.Out(), taps.data(), n, delay.data()), StatusOk);
      const std::vector<float> x = RandomSignal(size_t(len) + 37, uint32_t(len));
      std::vector<float> y(x.size());
      ASSERT_EQ(c.process(x.data(), y.data(), len, fir.Get()), StatusOk);
      ASSERT_EQ(c.process(x.data() + len, y.data() + len, 37, fir.Get()), StatusOk);
      EXPECT_LT(FirError(y, NaiveFir(taps, delay, x), taps, 1.0), kBound)
          << "n " << n << " length " << len;
    }
  }
}

// Calls of 1, 3, 7, 500 and random lengths give the outputs of one call.
TEST_P(FirConvolution, SplitCallsEqualOneCall) {
  const FirColumn& c = GetParam();
  std::mt19937 rng(9);
  for (int32_t n : {5, 63, 64, 300, 1025}) {
    const std::vector<float> taps = RandomSignal(size_t(n), 3);
    const std::vector<float> x = RandomSignal(12000, 4);
    OwnedFir fir;
    ASSERT_EQ(c.create(fir.Out(), taps.data(), n, nullptr), StatusOk);
    std::vector<float> y(x.size());
    size_t at = 0;
    for (int32_t len : {1, 3, 7, 500}) {
      ASSERT_EQ(c.process(x.data() + at, y.data() + at, len, fir.Get()), StatusOk);
      at += size_t(len);
    }
    while (at < x.size()) {
      const size_t len = std::min(x.size() - at, size_t(std::uniform_int_distribution<int32_t>(1, 2000)(rng)));
      ASSERT_EQ(c.process(x.data() + at, y.data() + at, int32_t(len), fir.Get()), StatusOk);
      at += len;
    }
    EXPECT_LT(FirError(y, NaiveFir(taps, {}, x), taps, 1.0), kBound) << n;
  }
}

// Taps (1): the input; taps (0, 1): the input one sample late, the first
// output being the delay line's newest value.
TEST_P(FirConvolution, IdentityAndUnitDelay) {
  const FirColumn& c = GetParam();
  const std::vector<float> x = RandomSignal(700, 5);
  std::vector<float> y(x.size());
  const float one[1] = {1};
  OwnedFir identity;
  ASSERT_EQ(c.create(identity.Out(), one, 1, nullptr), StatusOk);
  ASSERT_EQ(c.process(x.data(), y.data(), 700, identity.Get()), StatusOk);
  EXPECT_EQ(y, x);
  const float late[2] = {0, 1}, delay[2] = {0.75f, -3};
  for (const float* d : {static_cast<const float*>(nullptr), delay}) {
    OwnedFir fir;
    ASSERT_EQ(c.create(fir.Out(), late, 2, d), StatusOk);
    ASSERT_EQ(c.process(x.data(), y.data(), 1, fir.Get()), StatusOk);
    ASSERT_EQ(c.process(x.data() + 1, y.data() + 1, 699, fir.Get()), StatusOk);
    EXPECT_EQ(y[0], d == nullptr ? 0.0f : 0.75f);
    for (size_t t = 1; t < x.size(); ++t) ASSERT_EQ(y[t], x[t - 1]) << t;
  }
  // Five taps on a fresh state, one sample: h[0] x[0].
  const float five[5] = {0.5f, 2, 3, 4, 5};
  OwnedFir fir;
  ASSERT_EQ(c.create(fir.Out(), five, 5, nullptr), StatusOk);
  ASSERT_EQ(c.process(x.data(), y.data(), 1, fir.Get()), StatusOk);
  EXPECT_EQ(y[0], 0.5f * x[0]);
}

// Checks in their order; nothing written and the history kept.
TEST_P(FirConvolution, StatusesInTheirOrder) {
  const FirColumn& c = GetParam();
  const float taps[3] = {1, 2, 3}, delay[3] = {4, 5, 6};
  OwnedFir fir;
  ASSERT_EQ(c.create(fir.Out(), taps, 3, delay), StatusOk);
  float x[8] = {1, 2, 3, 4, 5, 6, 7, 8}, y[8];
  std::fill(std::begin(y), std::end(y), 99.0f);
  EXPECT_EQ(c.process(x, y, 8, nullptr), ErrNullPointer);
  EXPECT_EQ(c.process(nullptr, y, 0, fir.Get()), ErrNullPointer);
  EXPECT_EQ(c.process(x, nullptr, 8, fir.Get()), ErrNullPointer);
  EXPECT_EQ(c.process(x, y, 0, fir.Get()), ErrSize);
  EXPECT_EQ(c.process(x, y, -4, fir.Get()), ErrSize);
  for (float v : y) EXPECT_EQ(v, 99.0f);
  EXPECT_EQ(std::vector<float>(fir->history, fir->history + 3), (std::vector<float>{6, 5, 4}));

  FirState iir{};
  iir.tag = 0x49493031;
  EXPECT_EQ(c.process(x, y, 8, &iir), ErrTagMismatch);
  EXPECT_EQ(FirDestroy(&iir), ErrTagMismatch);
  FirState multi{};
  multi.tag = 0x46493033;
  multi.mode = 4;
  multi.outputsPerStep = multi.inputsPerStep = 1;
  EXPECT_EQ(c.process(x, y, 8, &multi), ErrTagMismatch);
  for (float v : y) EXPECT_EQ(v, 99.0f);
}

// After creation no call allocates, on either path.
TEST_P(FirConvolution, ProcessingAllocatesNothing) {
  const FirColumn& c = GetParam();
  for (int32_t n : {9, 300, 5000}) {
    const std::vector<float> taps = RandomSignal(size_t(n), 6);
    OwnedFir fir;
    ASSERT_EQ(c.create(fir.Out(), taps.data(), n, nullptr), StatusOk);
    const std::vector<float> x = RandomSignal(40000, 7);
    std::vector<float> y(x.size());
    memory_probe::Scope probe;
    for (int32_t len : {1, 100, 511, 512, 4096, 33000}) {
      ASSERT_EQ(c.process(x.data(), y.data(), len, fir.Get()), StatusOk);
    }
    EXPECT_EQ(memory_probe::Get().allocations, 0) << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Columns, FirConvolution, testing::ValuesIn(kFirColumns), FirColumnName);

// 64 taps: 512 samples take the FFT path (blocks of 193 outputs, the last
// one partial), 511 the direct form; n = 300 and 512 samples one block.
TEST(FirProcess, PathChoice) {
  for (const auto& [n, len, fft] : {std::tuple{64, 512, true}, {64, 511, false}, {300, 512, true},
                                    {63, 4000, false}}) {
    const std::vector<float> taps = RandomSignal(size_t(n), 8), x = RandomSignal(size_t(len), 9);
    OwnedFir fir;
    ASSERT_EQ(FirCreate(fir.Out(), taps.data(), n, nullptr), StatusOk);
    if (fir->fftLength > 0) std::fill(fir->blockBuffer, fir->blockBuffer + fir->fftLength, 1e30f);
    std::vector<float> y(x.size());
    ASSERT_EQ(FirProcess(x.data(), y.data(), len, fir.Get()), StatusOk);
    const bool touched = fir->fftLength > 0 && fir->blockBuffer[0] != 1e30f;
    EXPECT_EQ(touched, fft) << n << " " << len;
    EXPECT_LT(FirError(y, NaiveFir(taps, {}, x), taps, 1.0), kBound);
    // The history holds the last n inputs, oldest first.
    EXPECT_EQ(std::memcmp(fir->history, x.data() + len - n, 4 * size_t(n)), 0);
  }
}

}  // namespace
