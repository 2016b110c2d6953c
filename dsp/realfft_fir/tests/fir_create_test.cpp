// FIR records: fields, layout, tap spectrum, the statuses of create and
// destroy in their order, and memory handling.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dsp/core/tests/support/counting_memory_table.h"
#include "dsp/dsp.h"
#include "dsp/realfft_fir/fir_state_body.h"
#include "dsp/realfft_fir/real_fft.h"
#include "dsp/realfft_fir/tests/fir_columns.h"

namespace {

FirState* const kSentinel = reinterpret_cast<FirState*>(uintptr_t{0x5e771e});

// Every column: the FFT path from 64 taps, its block length and plan.
TEST(FirCreate, FftPathAndBlockLength) {
  const struct {
    int32_t n, length, outputsPerBlock;
  } cases[] = {{1, -1, 0},       {63, -1, 0},      {64, 256, 193},    {127, 256, 130},
               {128, 512, 385},  {300, 1024, 725}, {1000, 2048, 1049}, {1025, 4096, 3072}};
  for (const auto& [column, create, process] : kFirColumns) {
    if (!ColumnRunsHere(column)) continue;
    for (const auto& c : cases) {
      const std::vector<float> taps = RandomSignal(size_t(c.n), 1);
      OwnedFir fir;
      ASSERT_EQ(create(fir.Out(), taps.data(), c.n, nullptr), StatusOk) << "column " << column << " n " << c.n;
      EXPECT_EQ(fir->tag, 0x46493031);
      EXPECT_EQ(fir->fftLength, c.length) << "column " << column << " n " << c.n;
      EXPECT_EQ(fir->tapCount, c.n);
      EXPECT_EQ(fir->historyLength, c.n);
      EXPECT_EQ(fir->owned, 1);
      EXPECT_EQ(fir->phaseTable, nullptr);
      EXPECT_EQ(fir->tapsX4 == nullptr, column == 0);
      if (c.length < 0) {
        EXPECT_EQ(fir->fftPlan, nullptr);
        EXPECT_EQ(fir->tapSpectrum, nullptr);
        EXPECT_EQ(fir->workBuffer, nullptr);
      } else {
        EXPECT_EQ(fir->fftLength - fir->tapCount + 1, c.outputsPerBlock);
        ASSERT_NE(fir->fftPlan, nullptr);
        EXPECT_EQ(fir->fftPlan->order, __builtin_ctz(uint32_t(c.length)));
        EXPECT_EQ(fir->fftPlan->scaleInverse, 1);
        EXPECT_EQ(fir->fftPlan->scaleForward, 0);
      }
    }
  }
  // The record's bytes: in memory the tag reads F I 0 1 from the top byte.
  const float one = 1;
  OwnedFir fir;
  ASSERT_EQ(FirCreate(fir.Out(), &one, 1, nullptr), StatusOk);
  const uint8_t bytes[4] = {0x31, 0x30, 0x49, 0x46};
  EXPECT_EQ(std::memcmp(fir.Get(), bytes, 4), 0);
}

TEST(FirCreate, AppendCountAndHistory) {
  const int32_t want[] = {5, 5, 5, 5, 9, 9, 9, 9, 13};
  for (int32_t n = 1; n <= 9; ++n) {
    const std::vector<float> taps(size_t(n), 1.0f);
    for (const FirColumn& c : kFirColumns) {
      OwnedFir fir;
      ASSERT_EQ(c.create(fir.Out(), taps.data(), n, nullptr), StatusOk);
      EXPECT_EQ(fir->appendCount, want[n - 1]) << n;
      for (int32_t i = 0; i < n; ++i) EXPECT_EQ(fir->history[i], 0.0f);
    }
  }
  const float taps[3] = {1, 2, 3}, delay[3] = {10, 20, 30};
  OwnedFir fir;
  ASSERT_EQ(FirCreate(fir.Out(), taps, 3, delay), StatusOk);
  EXPECT_EQ(std::vector<float>(fir->history, fir->history + 3), (std::vector<float>{30, 20, 10}));
  EXPECT_EQ(std::vector<float>(fir->reversedTaps, fir->reversedTaps + 3), (std::vector<float>{3, 2, 1}));
}

// The parts of the block in their order, each from the previous one's end.
TEST(FirCreate, BlockLayout) {
  for (const FirColumn& c : kFirColumns) {
    if (!ColumnRunsHere(c.column)) continue;
    for (int32_t n : {5, 63, 64, 300, 5000}) {
      const std::vector<float> taps = RandomSignal(size_t(n), 2);
      memory_probe::Scope probe;
      OwnedFir fir;
      ASSERT_EQ(c.create(fir.Out(), taps.data(), n, nullptr), StatusOk);
      const uint8_t* base = reinterpret_cast<const uint8_t*>(fir.Get());
      const auto at = [base](const void* p) { return reinterpret_cast<const uint8_t*>(p) - base; };
      const int64_t record = (int64_t(sizeof(FirState)) + 31) / 32 * 32;
      const int64_t tapBytes = (4 * int64_t(n) + 15) / 16 * 16;
      EXPECT_EQ(at(fir->reversedTaps), record);
      EXPECT_EQ(at(fir->history), record + tapBytes);
      const int64_t afterSpare = record + tapBytes + (12 * int64_t(n) + 31) / 16 * 16 + 16;
      int64_t end = afterSpare;
      if (c.column > 0) {
        EXPECT_EQ(at(fir->tapsX4), afterSpare);
        for (int32_t k = 0; k < n; ++k) {
          for (int32_t l = 0; l < 4; ++l) ASSERT_EQ(fir->tapsX4[4 * k + l], taps[size_t(k)]);
        }
        EXPECT_EQ(reinterpret_cast<uintptr_t>(fir->tapsX4) % 16, 0u);
        end += 4 * tapBytes;
      }
      if (fir->fftLength > 0) {
        const int64_t spectrum = 4 * int64_t(fir->fftLength);
        int32_t work = 0;
        ASSERT_EQ(column0::RealFftWorkSize(fir->fftPlan, &work), StatusOk);
        EXPECT_EQ(at(fir->tapSpectrum), end);
        if (work > 0) {
          EXPECT_EQ(at(fir->workBuffer), end + spectrum);
        } else {
          EXPECT_EQ(fir->workBuffer, nullptr);
        }
        EXPECT_EQ(at(fir->blockBuffer), end + spectrum + work);
        end += 2 * spectrum + work;
      }
      // One block (and the inner plan's block and scratch).
      EXPECT_EQ(memory_probe::Get().lastRequest, uint64_t(end) + 40) << n;
    }
  }
}

// The tap spectrum is the unscaled transform of the taps padded to L.
TEST(FirCreate, TapSpectrumOfThePaddedTaps) {
  for (int32_t n : {64, 300, 5000}) {
    const std::vector<float> taps = RandomSignal(size_t(n), uint32_t(n));
    OwnedFir fir;
    ASSERT_EQ(FirCreate(fir.Out(), taps.data(), n, nullptr), StatusOk);
    const int32_t length = fir->fftLength;
    std::vector<float> padded(static_cast<size_t>(length), 0.0f), want(static_cast<size_t>(length));
    std::copy(taps.begin(), taps.end(), padded.begin());
    FftPlanRecord* plan = nullptr;
    ASSERT_EQ(RealFftCreate(&plan, __builtin_ctz(uint32_t(length)), FftScaleNone, 0), StatusOk);
    ASSERT_EQ(column0::RealFft::RealFftForwardNyquistSecond(padded.data(), want.data(), plan, nullptr), StatusOk);
    EXPECT_EQ(std::memcmp(want.data(), fir->tapSpectrum, 4 * size_t(length)), 0) << n;
    RealFftDestroy(plan);
  }
}

TEST(FirCreate, FailuresInTheirOrder) {
  const float taps[4] = {1, 2, 3, 4};
  for (const FirColumn& c : kFirColumns) {
    memory_probe::Scope probe;
    FirState* fir = kSentinel;
    EXPECT_EQ(c.create(nullptr, taps, 4, nullptr), ErrNullPointer);
    EXPECT_EQ(c.create(&fir, nullptr, 0, nullptr), ErrNullPointer);
    EXPECT_EQ(c.create(&fir, taps, 0, nullptr), ErrFirTapCount);
    EXPECT_EQ(c.create(&fir, taps, -5, nullptr), ErrFirTapCount);
    EXPECT_EQ(memory_probe::Get().allocations, 0);
    EXPECT_EQ(fir, kSentinel);
  }
}

// 2^29 taps or more need an inner plan beyond order 30; from 2^26 the plan
// would exceed the int32 byte counts. Neither allocates anything, and no tap
// is read.
TEST(FirCreate, HugeTapCountsAreRefusedBeforeAllocating) {
  const float taps[1] = {1};
  const struct {
    int32_t n, status;
  } cases[] = {{int32_t{1} << 29, ErrOrderRange}, {INT32_MAX, ErrOrderRange},
               {int32_t{1} << 26, ErrNoMemory},   {(int32_t{1} << 28) - 1, ErrNoMemory}};
  for (const auto& c : cases) {
    memory_probe::Scope probe;
    FirState* fir = kSentinel;
    EXPECT_EQ(FirCreate(&fir, taps, c.n, nullptr), c.status) << c.n;
    EXPECT_EQ(memory_probe::Get().allocations, 0);
    EXPECT_EQ(fir, kSentinel);
  }
}

// Fault mended: the block's byte count is formed in 64 bits and refused
// beyond INT32_MAX (a 32-bit count of 2^26 - 1 taps wraps to a negative
// size; for this length the inner plan itself still fits).
TEST(FirCreate, BlockBytesCountedIn64Bits) {
  const int64_t n = (int64_t{1} << 26) - 1;
  const FirLayout layout = LayOutFir(n, int64_t{1} << 27, 32768 + 32, false);
  EXPECT_EQ(layout.Total(), int64_t{2147516608});
  EXPECT_LT(static_cast<int32_t>(static_cast<uint32_t>(layout.Total())), 0);
}

TEST(FirCreate, AllocationFailuresReleaseThePlan) {
  const std::vector<float> taps = RandomSignal(300, 3);
  memory_probe::Scope probe;
  FirState* fir = kSentinel;
  // The inner plan's block.
  memory_probe::FailAfter(0);
  EXPECT_EQ(FirCreate(&fir, taps.data(), 300, nullptr), ErrNoMemory);
  EXPECT_EQ(memory_probe::Get().allocations, 1);
  EXPECT_EQ(memory_probe::Get().releases, 0);
  // The record's block, after the plan (order 10: no scratch).
  memory_probe::Reset();
  memory_probe::FailAfter(1);
  EXPECT_EQ(FirCreate(&fir, taps.data(), 300, nullptr), ErrNoMemory);
  EXPECT_EQ(memory_probe::Get().allocations, 2);
  EXPECT_EQ(memory_probe::Get().releases, 1);
  EXPECT_EQ(fir, kSentinel);
  memory_probe::Reset();
  memory_probe::FailAfter(0);
  EXPECT_EQ(FirCreate(&fir, taps.data(), 20, nullptr), ErrNoMemory);
  EXPECT_EQ(fir, kSentinel);
}

TEST(FirDestroy, TagsAndOwnership) {
  EXPECT_EQ(FirDestroy(nullptr), ErrNullPointer);
  FirState other{};
  other.tag = 0x49493031;  // an IIR record
  other.owned = 1;
  EXPECT_EQ(FirDestroy(&other), ErrTagMismatch);
  // A record with owned 0 is only checked.
  FirState caller{};
  caller.tag = 0x46493031;
  memory_probe::Scope probe;
  EXPECT_EQ(FirDestroy(&caller), StatusOk);
  EXPECT_EQ(memory_probe::Get().releases, 0);
  EXPECT_EQ(caller.tag, 0x46493031);
  // An owned FI03 record without a plan: its block goes back.
  FirState* multi = static_cast<FirState*>(AlignedAlloc(sizeof(FirState)));
  ASSERT_NE(multi, nullptr);
  void* const raw = memory_probe::Get().lastBlock;
  *multi = FirState{};
  multi->tag = 0x46493033;
  multi->owned = 1;
  EXPECT_EQ(FirDestroy(multi), StatusOk);
  EXPECT_EQ(memory_probe::Get().releases, 1);
  EXPECT_EQ(memory_probe::Get().lastReleased, raw);
  // A record with an FFT path releases its plan too.
  const std::vector<float> taps = RandomSignal(100, 5);
  FirState* fir = nullptr;
  ASSERT_EQ(FirCreate(&fir, taps.data(), 100, nullptr), StatusOk);
  memory_probe::Reset();
  EXPECT_EQ(FirDestroy(fir), StatusOk);
  EXPECT_EQ(memory_probe::Get().releases, 2);
}

}  // namespace
