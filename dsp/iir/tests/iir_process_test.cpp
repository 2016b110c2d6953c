// IirProcess and IirProcessInPlace of every column against independent
// references: checks, exact impulse responses, many orders, cascades, the
// chunk paths of columns 1 to 3, alignment and allocation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include "dsp/core/dispatch_rows.h"
#include "dsp/core/tests/support/counting_memory_table.h"
#include "dsp/core/tests/support/guarded_buffer.h"
#include "dsp/dsp.h"
#include "dsp/iir/iir_state.h"
#include "dsp/iir/tests/iir_reference.h"
#include "dsp/iir/tests/iir_test_columns.h"
#include "dsp/iir/tests/support/iir_cascade_record.h"

namespace {

class IirProcessTest : public testing::TestWithParam<IirColumnOps> {};

// Comparing bit patterns tells -0 from +0 and lets a NaN equal itself, neither of which a float
// comparison does.
uint32_t Bits(float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  return u;
}

// Runs x through the record in calls of the given lengths, repeated until x
// is used up.
std::vector<float> ProcessInCalls(const IirColumnOps& ops, IirState* state,
                                  const std::vector<float>& x, const std::vector<int32_t>& calls,
                                  bool inPlace = false) {
  // In place, y starts as the input and is overwritten. Otherwise it starts at -7, so samples a
  // call leaves unwritten stand out.
  std::vector<float> y = inPlace ? x : std::vector<float>(x.size(), -7.0f);
  size_t done = 0;
  for (size_t c = 0; done < x.size(); ++c) {
    // The lengths repeat in turn and the last call is cut to fit: {9, 1024, 3} over 3000 samples
    // ends with a call of 919. Lengths must be positive, since a zero would not advance done.
    const int32_t n = std::min<int32_t>(calls[c % calls.size()], int32_t(x.size() - done));
    const int32_t status = inPlace ? ops.processInPlace(y.data() + done, n, state)
                                   : ops.process(x.data() + done, y.data() + done, n, state);
    EXPECT_EQ(status, StatusOk);
    done += size_t(n);
  }
  return y;
}

// Makes a new record for each run, so no delay line carries over between two runs that are
// compared. The record is released here, and the samples are all that is left of it.
std::vector<float> Filtered(const IirColumnOps& ops, const IirTaps& taps,
                            const std::vector<float>& x, const std::vector<int32_t>& calls,
                            bool inPlace = false) {
  IirState* state = nullptr;
  EXPECT_EQ(ops.create(&state, taps.Packed().data(), taps.Order(), nullptr), StatusOk);
  std::vector<float> y = ProcessInCalls(ops, state, x, calls, inPlace);
  IirDestroy(state);
  return y;
}

std::vector<float> CascadeFiltered(const IirColumnOps& ops,
                                   const std::vector<BiquadSection>& sections,
                                   const std::vector<float>& x, const std::vector<int32_t>& calls,
                                   bool inPlace = false) {
  IirState* state = nullptr;
  EXPECT_EQ(MakeCascadeRecord(ops, sections, &state), StatusOk);
  std::vector<float> y = ProcessInCalls(ops, state, x, calls, inPlace);
  IirDestroy(state);
  return y;
}

// Largest error relative to the reference's peak.
double RelativeError(const std::vector<float>& y, const std::vector<double>& reference) {
  double worst = 0.0;
  for (size_t i = 0; i < y.size(); ++i) worst = std::max(worst, std::fabs(y[i] - reference[i]));
  // The floor of 1.0 turns this into an absolute error for references that peak below 1, so a
  // quiet signal does not inflate the ratio. The reference must be at least as long as y.
  return worst / std::max(1.0, MaxAbs(reference));
}

double RelativeError(const std::vector<float>& y, const std::vector<float>& other) {
  return RelativeError(y, ToDouble(other));
}

bool BitEqual(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Bits(a[i]) != Bits(b[i])) return false;
  }
  return true;
}

// Float rounding grows with the number of taps; the feedback gain is at
// most 10 for these filters.
double OrderTolerance(int32_t order) { return 1e-6 * (1.0 + order / 64.0); }

TEST_P(IirProcessTest, ChecksPointersThenLengthThenTag) {
  const IirColumnOps& ops = GetParam();
  IirState* state = nullptr;
  const IirTaps taps = StableRandomTaps(2, 1);
  ASSERT_EQ(ops.create(&state, taps.Packed().data(), 2, nullptr), StatusOk);
  // A marker in the delay line; it must still be there after all the refused calls.
  state->delayLine[0] = 0.25f;
  IirState fir{};
  // The rest of this record is zero, so its pointers are null and the tag has to be refused before
  // any of them is used.
  fir.tag = 0x46493031;
  std::vector<float> src(8, 1.0f), dst(8, -3.0f);
  EXPECT_EQ(ops.process(src.data(), dst.data(), 8, nullptr), ErrNullPointer);
  EXPECT_EQ(ops.process(nullptr, dst.data(), 8, state), ErrNullPointer);
  EXPECT_EQ(ops.process(src.data(), nullptr, 0, state), ErrNullPointer);
  // Null source, negative length and wrong tag at once: the pointer error must win. Further down,
  // length 0 with the wrong tag must give the size error, which fixes the order of the last two
  // checks.
  EXPECT_EQ(ops.process(nullptr, dst.data(), -1, &fir), ErrNullPointer);
  EXPECT_EQ(ops.process(src.data(), dst.data(), 0, state), ErrSize);
  EXPECT_EQ(ops.process(src.data(), dst.data(), -5, state), ErrSize);
  EXPECT_EQ(ops.process(src.data(), dst.data(), 0, &fir), ErrSize);
  EXPECT_EQ(ops.process(src.data(), dst.data(), 8, &fir), ErrTagMismatch);
  EXPECT_EQ(ops.processInPlace(nullptr, 8, nullptr), ErrNullPointer);
  EXPECT_EQ(ops.processInPlace(dst.data(), 8, nullptr), ErrNullPointer);
  EXPECT_EQ(ops.processInPlace(nullptr, 0, state), ErrNullPointer);
  EXPECT_EQ(ops.processInPlace(dst.data(), 0, state), ErrSize);
  EXPECT_EQ(ops.processInPlace(dst.data(), 8, &fir), ErrTagMismatch);
  for (float v : dst) EXPECT_EQ(v, -3.0f);
  EXPECT_EQ(state->delayLine[0], 0.25f);
  IirDestroy(state);
}

// b = (1, 0), a = (1, -0.5): y[k] = 2^-k exactly on every path, down to the
// last subnormal.
TEST_P(IirProcessTest, ImpulseOfAOnePoleFilterHalvesExactly) {
  const IirColumnOps& ops = GetParam();
  std::vector<float> impulse(3000, 0.0f);
  impulse[0] = 1.0f;
  std::vector<float> expected(impulse.size());
  // 2^-149 is the smallest float subnormal. Half of it is a tie that rounds to even, which is
  // zero, so the output is exactly 0 from k = 150 on. This needs subnormals to be kept, not
  // flushed to zero.
  for (size_t k = 0; k < expected.size(); ++k)
    expected[k] = k < 150 ? std::ldexp(1.0f, -int(k)) : 0.0f;
  const IirTaps onePole{{1.0f, 0.0f}, {1.0f, -0.5f}};
  // The same pole as a section: three numerator values, then a1 and a2, with a0 = 1 left out.
  const std::vector<BiquadSection> section = {{1.0f, 0.0f, 0.0f, -0.5f, 0.0f}};
  // Calls of 1 and 4 samples go sample by sample in columns 1 to 3, calls
  // of 5 and more through the block kernels.
  for (const std::vector<int32_t>& calls :
       std::vector<std::vector<int32_t>>{{3000}, {1}, {4}, {5}, {9, 1024, 3}}) {
    for (bool inPlace : {false, true}) {
      EXPECT_TRUE(BitEqual(Filtered(ops, onePole, impulse, calls, inPlace), expected))
          << "II01, first call " << calls[0] << (inPlace ? " in place" : "");
      EXPECT_TRUE(BitEqual(CascadeFiltered(ops, section, impulse, calls, inPlace), expected))
          << "II02, first call " << calls[0] << (inPlace ? " in place" : "");
    }
  }
}

// 2500 samples are chunks of 1024, 1024 and 452 in columns 1 to 3: order
// 255 runs the two full chunks on the block path, order 256 every chunk
// sample by sample.
TEST_P(IirProcessTest, OrdersAgainstADoublePrecisionReference) {
  const IirColumnOps& ops = GetParam();
  const std::vector<float> x = RandomSignal(2500, 11);
  // 255 and 256 lie on either side of the path limit: 4 * 255 = 1020 is less than a full chunk of
  // 1024, 4 * 256 = 1024 is not. The short last chunk of 452 goes sample by sample for both.
  std::vector<int32_t> orders = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 40, 255, 256};
  for (int32_t n : orders) {
    const IirTaps taps = StableRandomTaps(n, uint32_t(1000 + n));
    const std::vector<double> reference = FilterReference(taps, x);
    const std::vector<float> whole = Filtered(ops, taps, x, {2500});
    EXPECT_LT(RelativeError(whole, reference), OrderTolerance(n)) << "order " << n;
    // These add up to exactly 2500, so each length is used once. The call of 1025 is a full chunk
    // and a single sample.
    const std::vector<int32_t> splits = {1, 7, 1000, 3, 1025, 2, 462};
    const std::vector<float> split = Filtered(ops, taps, x, splits);
    // Splitting the signal changes which samples take the block path, and the two paths round
    // differently, so this comparison has a tolerance. In place against out of place with equal
    // calls takes the same path and must match bit for bit.
    EXPECT_LT(RelativeError(split, whole), OrderTolerance(n)) << "order " << n;
    EXPECT_TRUE(BitEqual(Filtered(ops, taps, x, splits, true), split)) << "order " << n;
    EXPECT_TRUE(BitEqual(Filtered(ops, taps, x, {2500}, true), whole)) << "order " << n;
  }
}

TEST_P(IirProcessTest, CascadesAgainstADoublePrecisionReference) {
  const IirColumnOps& ops = GetParam();
  const std::vector<float> x = RandomSignal(2500, 12);
  for (int32_t count : {1, 2, 3, 4, 7, 16}) {
    // The section count is also the seed, so a failing cascade can be built again alone. In the
    // mixed calls below, 4 * count + 1 is one sample beyond the longest sample-path call; for 3
    // sections that is 13 against 12.
    const std::vector<BiquadSection> sections = StableRandomSections(count, uint32_t(count));
    const std::vector<double> reference = CascadeReference(sections, x);
    // Poles up to radius 0.9 amplify rounding more than the order-N filters.
    // Whole chunks (block path), calls of 4 sections' length (sample path in
    // columns 1 to 3) and a mix.
    for (const std::vector<int32_t>& calls :
         std::vector<std::vector<int32_t>>{{2500}, {4 * count}, {3, 1030, 4 * count + 1, 17}}) {
      const std::vector<float> y = CascadeFiltered(ops, sections, x, calls);
      // The bound grows with the number of sections, as each one filters the rounding errors of
      // those before it: 5e-6 for one section, 8e-5 for sixteen.
      EXPECT_LT(RelativeError(y, reference), 5e-6 * count)
          << count << " sections, call " << calls[0];
      EXPECT_TRUE(BitEqual(CascadeFiltered(ops, sections, x, calls, true), y))
          << count << " sections in place, call " << calls[0];
    }
  }
}

// A record of order 0, which the create call never makes, is a plain gain.
TEST_P(IirProcessTest, OrderZeroIsAGain) {
  const IirColumnOps& ops = GetParam();
  int32_t bytes = 0;
  ASSERT_EQ(ops.stateSize(0, &bytes, IirTagOrderN), StatusOk);
  // The record is built in this vector, which owns the memory, so it is not passed to IirDestroy.
  // The three passes reuse the same bytes one after the other.
  std::vector<uint8_t> memory(static_cast<size_t>(bytes));
  const std::vector<float> x = RandomSignal(1500, 3);
  for (const auto& [b0, a0] :
       std::vector<std::pair<float, float>>{{1.5f, 0.5f}, {2.0f, 2.0f}, {0.0f, 1.0f}}) {
    const float taps[2] = {b0, a0};
    IirState* state = nullptr;
    ASSERT_EQ(ops.buildState(&state, taps, 0, nullptr, memory.data(), IirTagOrderN), StatusOk);
    // Clears the single delay cell here, so the test does not depend on buildState doing it or on
    // what the pass before left.
    state->delayLine[0] = 0.0f;
    const std::vector<float> y = ProcessInCalls(ops, state, x, {1500});
    // The gain is formed first, through the reciprocal of a0, and then applied. 1.5 and 0.5 give
    // 1.5 * 2 = 3; all three gains are exact in float, so equality can be asked for.
    for (size_t i = 0; i < x.size(); ++i) ASSERT_EQ(y[i], (b0 * (1.0f / a0)) * x[i]) << i;
    EXPECT_EQ(state->delayLine[0], 0.0f);
  }
}

// Fault mended: a cascade of no sections, which no library operation makes
// but a caller can, left dst unwritten in columns 1 to 3, while column 0
// passed the samples through. Every column now passes them through bit for
// bit (signed zeros, infinities and NaN included), out of place and in place,
// in whole and split calls.
TEST_P(IirProcessTest, CascadeOfNoSectionsPassesTheSamplesThrough) {
  const IirColumnOps& ops = GetParam();
  std::vector<float> x = RandomSignal(2500, 14);
  x[1] = -0.0f;
  x[2] = std::numeric_limits<float>::infinity();
  x[3] = std::numeric_limits<float>::quiet_NaN();
  x[2499] = -std::numeric_limits<float>::denorm_min();
  IirState* state = nullptr;
  ASSERT_EQ(MakeCascadeRecord(ops, {}, &state), StatusOk);
  ASSERT_EQ(state->sectionCount, 0);
  for (const std::vector<int32_t>& calls :
       std::vector<std::vector<int32_t>>{{2500}, {1}, {3, 1030, 17}}) {
    for (bool inPlace : {false, true}) {
      EXPECT_TRUE(BitEqual(ProcessInCalls(ops, state, x, calls, inPlace), x))
          << "first call " << calls[0] << (inPlace ? " in place" : "");
    }
  }
  IirDestroy(state);
}

// Each pass of column 0 over the delay line takes two samples; an odd last
// sample takes the one-sample step. Expected values from those formulas.
TEST(IirProcessColumn0, PairsThenASingleSample) {
  const IirColumnOps& ops = kIirColumns[0];
  const IirTaps taps = StableRandomTaps(2, 5);
  IirState* state = nullptr;
  ASSERT_EQ(ops.create(&state, taps.Packed().data(), 2, nullptr), StatusOk);
  // Read back from the record, so the expected values use the coefficients the kernel sees, laid
  // out as b0, b1, b2, a1, a2. The unused a[0] lets a[k] carry its usual index.
  const float b[3] = {state->coefficients[0], state->coefficients[1], state->coefficients[2]};
  const float a[3] = {0.0f, state->coefficients[3], state->coefficients[4]};
  const std::vector<float> x = RandomSignal(7, 6);
  float d[3] = {0.0f, 0.0f, 0.0f};
  std::vector<float> expected;
  for (size_t i = 0; i + 2 <= x.size(); i += 2) {
    const float x0 = x[i], x1 = x[i + 1];
    const float y0 = b[0] * x0 + d[0];
    // Equals two single steps in exact arithmetic, with the first step's new d[0] written out in
    // place. The parentheses fix the order of the additions and with it the rounding, so
    // regrouping them would break the bit comparison.
    const float y1 = ((b[0] * x1 + d[1]) + b[1] * x0) - a[1] * y0;
    d[0] = (((b[1] * x1 - a[1] * y1) + b[2] * x0) - a[2] * y0) + d[2];
    d[1] = b[2] * x1 - a[2] * y1;
    expected.push_back(y0);
    expected.push_back(y1);
  }
  const float y = b[0] * x[6] + d[0];
  // Three pairs used x[0] to x[5], leaving x[6] for this step. d[0] needs the old d[1], so it has
  // to be updated first.
  d[0] = (b[1] * x[6] - a[1] * y) + d[1];
  d[1] = (b[2] * x[6] - a[2] * y) + d[2];
  expected.push_back(y);
  EXPECT_TRUE(BitEqual(ProcessInCalls(ops, state, x, {7}), expected));
  EXPECT_EQ(Bits(state->delayLine[0]), Bits(d[0]));
  EXPECT_EQ(Bits(state->delayLine[1]), Bits(d[1]));
  EXPECT_EQ(state->delayLine[2], 0.0f);
  IirDestroy(state);
}

// Sample by sample, columns 1 to 3 run IirStep, bit for bit the transposed
// direct form II step in float: the same as column 0 for order 1 and for a
// single sample of any order.
std::vector<float> OneSampleSteps(const IirState& record, const std::vector<float>& x) {
  const int32_t n = record.order;
  const float* b = record.coefficients;
  // Offset so that a[1] is the value right after bN: for order 3, b fills 0 to 3 and a[1] is
  // element 4. a[0] would be bN, and the loop does not touch it.
  const float* a = b + n;
  std::vector<float> d(size_t(n + 1), 0.0f), y;
  for (float v : x) {
    const float out = b[0] * v + d[0];
    // Goes upward because each cell takes the old value of the next one. The extra cell d[n] stays
    // 0, so the last tap needs no special case.
    for (int32_t k = 0; k < n; ++k)
      d[size_t(k)] = (b[k + 1] * v - a[k + 1] * out) + d[size_t(k + 1)];
    y.push_back(out);
  }
  return y;
}

TEST_P(IirProcessTest, SampleBySampleIsTheOneSampleStepBitForBit) {
  const IirColumnOps& ops = GetParam();
  const std::vector<float> x = RandomSignal(2500, 21);
  for (int32_t n : {1, 3, 256}) {
    if (ops.column == 0 && n != 1) continue;  // column 0 pairs its samples
    const IirTaps taps = StableRandomTaps(n, uint32_t(n));
    IirState* state = nullptr;
    ASSERT_EQ(ops.create(&state, taps.Packed().data(), n, nullptr), StatusOk);
    const std::vector<float> expected = OneSampleSteps(*state, x);
    // Order 256: chunks of 1024 are not longer than 4N.
    const std::vector<int32_t> calls =
        n == 256 ? std::vector<int32_t>{2500} : std::vector<int32_t>{n == 1 ? 4 : 12};
    EXPECT_TRUE(BitEqual(ProcessInCalls(ops, state, x, calls), expected)) << "order " << n;
    IirDestroy(state);
  }
}

TEST_P(IirProcessTest, OneSampleLeavesColumnZerosDelayLine) {
  const IirColumnOps& ops = GetParam();
  const IirTaps taps = StableRandomTaps(3, 8);
  IirState* mine = nullptr;
  IirState* baseline = nullptr;
  ASSERT_EQ(ops.create(&mine, taps.Packed().data(), 3, nullptr), StatusOk);
  ASSERT_EQ(kIirColumns[0].create(&baseline, taps.Packed().data(), 3, nullptr), StatusOk);
  const float x = 0.75f;
  float y = 0.0f, yBaseline = 0.0f;
  ASSERT_EQ(ops.process(&x, &y, 1, mine), StatusOk);
  ASSERT_EQ(kIirColumns[0].process(&x, &yBaseline, 1, baseline), StatusOk);
  EXPECT_EQ(Bits(y), Bits(yBaseline));
  // Output and state must both match, since the delay cells decide all later samples. The loop
  // runs to 3 to include the extra cell behind the three of this order.
  for (int32_t k = 0; k <= 3; ++k)
    EXPECT_EQ(Bits(mine->delayLine[k]), Bits(baseline->delayLine[k])) << k;
  IirDestroy(mine);
  IirDestroy(baseline);
}

// Columns 1 to 3 carry the same code and agree bit for bit; column 0
// computes otherwise and agrees within rounding.
TEST(IirProcessColumns, AgreeWithEachOther) {
  // One call of 3000 is chunks of 1024, 1024 and 952. Each exceeds four times the highest order
  // here, 4 * 33 = 132, so columns 1 to 3 are compared on their block path.
  const std::vector<float> x = RandomSignal(3000, 31);
  for (int32_t n : {1, 2, 5, 8, 33}) {
    const IirTaps taps = StableRandomTaps(n, uint32_t(50 + n));
    const std::vector<float> baseline = Filtered(kIirColumns[0], taps, x, {3000});
    const std::vector<float> column1 = Filtered(kIirColumns[1], taps, x, {3000});
    EXPECT_LT(RelativeError(column1, baseline), OrderTolerance(n)) << "order " << n;
    for (int32_t c = 2; c < 4; ++c) {
      EXPECT_TRUE(BitEqual(Filtered(kIirColumns[c], taps, x, {3000}), column1))
          << "order " << n << " column " << c;
    }
  }
  const std::vector<BiquadSection> sections = StableRandomSections(4, 9);
  const std::vector<float> baseline = CascadeFiltered(kIirColumns[0], sections, x, {3000});
  const std::vector<float> column1 = CascadeFiltered(kIirColumns[1], sections, x, {3000});
  EXPECT_LT(RelativeError(column1, baseline), 4e-6);
  for (int32_t c = 2; c < 4; ++c)
    EXPECT_TRUE(BitEqual(CascadeFiltered(kIirColumns[c], sections, x, {3000}), column1));
}

// Which chunks take the block path shows in the work buffer: the block path
// writes the chunk's numerator there.
TEST(IirProcessChunks, BlockPathOnlyForChunksLongerThanFourTimesTheOrder) {
  const std::vector<float> x = RandomSignal(2500, 41);
  for (const IirColumnOps* ops = kIirColumns + 1; ops != kIirColumns + 4; ++ops) {
    for (const auto& [n, blockPath] :
         std::vector<std::pair<int32_t, bool>>{{255, true}, {256, false}}) {
      const IirTaps taps = StableRandomTaps(n, uint32_t(n));
      IirState* state = nullptr;
      ASSERT_EQ(ops->create(&state, taps.Packed().data(), n, nullptr), StatusOk);
      // Four bytes of 0xFF make a NaN, and numerators of a finite signal are finite, so the
      // entries that are no longer NaN are those a chunk wrote.
      std::memset(state->workBuffer, 0xFF, IirWorkBufferBytes);
      ProcessInCalls(*ops, state, x, {2500});
      int32_t written = 0;
      // Order 255 leaves 769 written entries: an output needs 256 inputs in a row, and 1024
      // samples hold 769 such windows. The second chunk rewrites the same entries and the last, of
      // 452, takes the sample path and adds none.
      for (int32_t i = 0; i < IirChunkSamples; ++i)
        written += std::isnan(state->workBuffer[i]) ? 0 : 1;
      // A chunk of 1024 has 1024 - 255 numerators.
      EXPECT_EQ(written, blockPath ? 1024 - 255 : 0) << "column " << ops->column << " order " << n;
      IirDestroy(state);
    }
  }
}

// Samples at any byte address, not even on a 4-byte boundary.
TEST_P(IirProcessTest, AnyAlignmentGivesTheSameSamples) {
  const IirColumnOps& ops = GetParam();
  const std::vector<float> x = RandomSignal(700, 51);
  const IirTaps taps = StableRandomTaps(3, 52);
  const std::vector<BiquadSection> sections = StableRandomSections(2, 53);
  const std::vector<float> expected = Filtered(ops, taps, x, {700});
  const std::vector<float> expectedCascade = CascadeFiltered(ops, sections, x, {700});
  for (int32_t srcOffset : {1, 2, 3, 4}) {
    for (int32_t dstOffset : {0, 1, 3}) {
      GuardedBuffer src(4 * 700, srcOffset), dst(4 * 700, dstOffset);
      std::memcpy(src.Bytes(), x.data(), 4 * 700);
      for (bool cascade : {false, true}) {
        IirState* state = nullptr;
        if (cascade) {
          ASSERT_EQ(MakeCascadeRecord(ops, sections, &state), StatusOk);
        } else {
          ASSERT_EQ(ops.create(&state, taps.Packed().data(), 3, nullptr), StatusOk);
        }
        ASSERT_EQ(ops.process(src.Floats(), dst.Floats(), 700, state), StatusOk);
        // Copied to an aligned vector before comparing, because the bytes in dst may start at an
        // odd address.
        std::vector<float> y(700);
        std::memcpy(y.data(), dst.Bytes(), 4 * 700);
        EXPECT_TRUE(BitEqual(y, cascade ? expectedCascade : expected))
            << srcOffset << "," << dstOffset;
        // Goes on from the delay line the first call left, so its samples differ from the expected
        // ones; what counts here is the status and that the guards hold. It overwrites src, which
        // is why x is copied in again before the cascade's turn.
        ASSERT_EQ(ops.processInPlace(src.Floats(), 700, state), StatusOk);
        EXPECT_TRUE(src.GuardsIntact() && dst.GuardsIntact());
        IirDestroy(state);
        std::memcpy(src.Bytes(), x.data(), 4 * 700);
      }
    }
  }
}

TEST_P(IirProcessTest, ProcessingAllocatesNothing) {
  const IirColumnOps& ops = GetParam();
  const std::vector<float> x = RandomSignal(5000, 61);
  IirState* orderN = nullptr;
  IirState* cascade = nullptr;
  const IirTaps taps = StableRandomTaps(6, 62);
  ASSERT_EQ(ops.create(&orderN, taps.Packed().data(), 6, nullptr), StatusOk);
  ASSERT_EQ(MakeCascadeRecord(ops, StableRandomSections(3, 63), &cascade), StatusOk);
  // Opened after both records exist and read before they are destroyed, so creating and releasing
  // them stays out of the counts.
  memory_probe::Scope probe;
  // 5000 samples run as calls of 1, 4096, 13, 1 and 889, so single samples, several chunks in one
  // call and short calls are all covered, here out of place and below in place.
  ProcessInCalls(ops, orderN, x, {1, 4096, 13});
  ProcessInCalls(ops, cascade, x, {1, 4096, 13}, true);
  EXPECT_EQ(memory_probe::Get().allocations, 0);
  EXPECT_EQ(memory_probe::Get().releases, 0);
  IirDestroy(orderN);
  IirDestroy(cascade);
}

INSTANTIATE_FOR_IIR_COLUMNS(IirProcessTest);

TEST(IirDispatch, RowsHoldEachColumnsBuild) {
  for (int32_t row : {RowIirProcess, RowIirProcessInPlace, RowIirCreate}) {
    // A set drops duplicates, so a size of 4 means four different functions in the row. If two
    // columns shared a build, the size would fall to 3.
    std::set<CpuVariantEntry> builds;
    for (int32_t c = 0; c < CpuVariantColumns; ++c) builds.insert(CpuVariantTable[row][c]);
    EXPECT_EQ(builds.size(), 4u) << "row " << row;
  }
  EXPECT_EQ(CpuVariantTable[RowIirDestroy][3], CpuVariantTable[RowIirDestroy][0]);
}

// The entry points follow the column index.
TEST(IirDispatch, EntryPointsRunTheIndexedColumn) {
  const IirTaps taps = StableRandomTaps(2, 71);
  const std::vector<float> x = RandomSignal(600, 72);
  for (const IirColumnOps& ops : kIirColumns) {
    // The index is global and read by the entry points, so it must be set before IirCreate and
    // stay the same until IirDestroy: the record has to be processed by the column that made it.
    CpuVariantIndex = ops.column;
    IirState* state = nullptr;
    ASSERT_EQ(IirCreate(&state, taps.Packed().data(), 2, nullptr), StatusOk);
    EXPECT_EQ(state->workBuffer != nullptr, ops.blockTables);
    std::vector<float> y(600);
    ASSERT_EQ(IirProcess(x.data(), y.data(), 600, state), StatusOk);
    std::vector<float> z = x;
    ASSERT_EQ(IirProcessInPlace(z.data(), 600, state), StatusOk);
    EXPECT_EQ(IirDestroy(state), StatusOk);
    // Filtered calls the column's functions directly, without the index, so equal bits tie the
    // entry points to that column's results.
    EXPECT_TRUE(BitEqual(y, Filtered(ops, taps, x, {600})));
  }
  // Puts the index back to column 0, so tests that run later in the same process do not inherit
  // the last column.
  CpuVariantIndex = 0;
}

}  // namespace
