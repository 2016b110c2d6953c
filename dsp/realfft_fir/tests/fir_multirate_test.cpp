// Multi-rate records in every column's layout, against a naive evaluation of
// their windows and coefficient sets, over short and long calls; the
// single-rate equivalence of mode 2; the record checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "dsp/core/aligned_alloc.h"
#include "dsp/core/tests/support/guarded_buffer.h"
#include "dsp/dsp.h"
#include "dsp/realfft_fir/fir_multirate.h"
#include "dsp/realfft_fir/tests/fir_columns.h"

namespace {

// What a multi-rate filter is, before it is laid out for a column.
struct MultiRateFilter {
  int32_t mode, p, q, append, head, historyLength, tapsPerPhase;
  std::vector<int32_t> table;
  std::vector<std::vector<float>> sets;  // sets[s][i]: tap i of set s
};

int32_t SetCount(const MultiRateFilter& s) { return s.mode == 2 ? 1 : 4 * s.p; }
int32_t SetTaps(const MultiRateFilter& s) { return s.mode == 1 ? s.tapsPerPhase : s.historyLength; }

// The taps of every set of a filter: random, seeded by the set.
MultiRateFilter WithRandomSets(MultiRateFilter s) {
  for (int32_t k = 0; k < SetCount(s); ++k) s.sets.push_back(RandomSignal(size_t(SetTaps(s)), 50 + uint32_t(k)));
  return s;
}

// Every tap of every set equal to value.
MultiRateFilter WithSetsOf(float value, MultiRateFilter s) {
  s.sets.assign(size_t(SetCount(s)), std::vector<float>(size_t(SetTaps(s)), value));
  return s;
}

// The coefficient sets in the layout of `column`.
std::vector<float> LayOutSets(const MultiRateFilter& s, int32_t column) {
  const int32_t taps = static_cast<int32_t>(s.sets[0].size());
  std::vector<float> out;
  if (s.mode == 1 || (s.mode == 3 && column == 0)) {
    // One block of T x 4 floats per group: float 4i + j of block b is
    // c_(4b+j)[i].
    for (int32_t b = 0; b < s.p; ++b) {
      for (int32_t i = 0; i < taps; ++i) {
        for (int32_t j = 0; j < 4; ++j) out.push_back(s.sets[size_t(4 * b + j)][size_t(i)]);
      }
    }
  } else if (s.mode == 3) {
    for (const auto& set : s.sets) out.insert(out.end(), set.begin(), set.end());
  } else if (column == 0) {
    for (float c : s.sets[0]) out.insert(out.end(), 4, c);
  } else {
    // Columns 1 to 3, mode 2: the taps in order; with one to three taps this
    // builder reads "the taps in order repeated four times" as the whole
    // sequence four times in a row, copy k serving lane k of a group.
    for (int32_t k = 0; k < (taps < 4 ? 4 : 1); ++k) out.insert(out.end(), s.sets[0].begin(), s.sets[0].end());
  }
  return out;
}

// A FI03 record in one block of the library's allocator (owned 1, so that
// FirDestroy releases it): the record, the history with room for the
// appended inputs, the phase table and the coefficients.
FirState* BuildMultiRate(const MultiRateFilter& s, int32_t column, const std::vector<float>& history) {
  const std::vector<float> sets = LayOutSets(s, column);
  const int64_t historyFloats = int64_t{s.historyLength} + s.append;
  const int64_t bytes = 256 + 4 * (historyFloats + int64_t(s.table.size()) + int64_t(sets.size())) + 64;
  uint8_t* block = static_cast<uint8_t*>(AlignedAlloc(static_cast<int32_t>(bytes)));
  FirState* state = reinterpret_cast<FirState*>(block);
  *state = FirState{};
  float* h = reinterpret_cast<float*>(block + 256);
  int32_t* table = reinterpret_cast<int32_t*>(h + historyFloats);
  float* coefficients = reinterpret_cast<float*>(table + s.table.size() + (s.table.size() % 4 ? 4 - s.table.size() % 4 : 0));
  std::copy(history.begin(), history.end(), h);
  std::copy(s.table.begin(), s.table.end(), table);
  std::copy(sets.begin(), sets.end(), coefficients);
  state->tag = 0x46493033;
  state->history = h;
  state->historyLength = s.historyLength;
  state->outputsPerStep = s.p;
  state->inputsPerStep = s.q;
  state->appendCount = s.append;
  state->headOutputCount = s.head;
  state->phaseTable = table;
  state->tapsX4 = coefficients;
  state->tapsPerPhase = s.tapsPerPhase;
  state->mode = s.mode;
  state->fftLength = -1;
  state->owned = 1;
  return state;
}

// The outputs of one call by the windows' definitions, in double, each window
// cut at the end of the data.
std::vector<double> NaiveCall(const MultiRateFilter& s, const std::vector<float>& stream, int64_t outputs) {
  const int32_t taps = static_cast<int32_t>(s.sets[0].size());
  const int64_t cycle = 4 * int64_t{s.p};
  std::vector<double> y(static_cast<size_t>(outputs));
  int64_t position = 0;
  for (int64_t t = 0; t < outputs; ++t) {
    int64_t window = 0, set = 0;
    if (s.mode == 1) {
      const int64_t g = t / 4;
      if (t % 4 == 0) position += s.table[size_t(g % s.p)] + (g % s.p == 0 && g > 0 ? s.table[size_t(s.p)] : 0);
      window = position, set = 4 * (g % s.p) + t % 4;
    } else if (s.mode == 2) {
      window = s.table[0] + t * (s.table[1] - s.table[0]);
    } else {
      window = t / cycle * s.table[size_t(cycle)] + s.table[size_t(t % cycle)], set = t % cycle;
    }
    double acc = 0;
    for (int32_t i = 0; i < taps && window + i < int64_t(stream.size()); ++i) {
      acc += double(s.sets[size_t(set)][size_t(i)]) * stream[size_t(window + i)];
    }
    y[size_t(t)] = acc;
  }
  return y;
}

// Runs calls of the given step counts through column c's FirProcess on a
// record in its layout, each against the naive evaluation, and checks the
// history after each call.
void CheckCalls(const MultiRateFilter& filter, const FirColumn& c, const std::vector<int32_t>& steps) {
  std::vector<float> history = RandomSignal(size_t(filter.historyLength), 77);
  OwnedFir fir(BuildMultiRate(filter, c.column, history));
  uint32_t seed = 1;
  for (int32_t len : steps) {
    const int64_t inputs = int64_t{len} * filter.q, outputs = int64_t{len} * filter.p;
    const std::vector<float> x = RandomSignal(size_t(inputs), seed++);
    GuardedBuffer y(4 * outputs, 4);
    ASSERT_EQ(c.process(x.data(), y.Floats(), len, fir.Get()), StatusOk);
    ASSERT_TRUE(y.GuardsIntact()) << "column " << c.column << " steps " << len;
    std::vector<float> stream = history;
    stream.insert(stream.end(), x.begin(), x.end());
    const std::vector<double> want = NaiveCall(filter, stream, outputs);
    for (int64_t t = 0; t < outputs; ++t) {
      ASSERT_NEAR(y.Floats()[t], want[size_t(t)], 1e-5)
          << "column " << c.column << " mode " << filter.mode << " steps " << len << " output " << t;
    }
    history.assign(stream.end() - filter.historyLength, stream.end());
    ASSERT_EQ(std::memcmp(fir->history, history.data(), 4 * history.size()), 0) << "steps " << len;
  }
}

class MultiRate : public testing::TestWithParam<FirColumn> {};

// Mode 2 with P = Q = 1, entries (1, 2), the reversed taps of a single-rate
// filter, headOutputCount n - 1 rounded up to a multiple of 4 and any
// appendCount from headOutputCount on gives that filter's outputs, over short
// and long calls of every kind: with appendCount equal to headOutputCount and
// n one more than a multiple of 4 (the smallest such record is n = 5, H = 4),
// a long call of H steps has fewer inputs than the history it keeps.
TEST_P(MultiRate, ModeTwoIsTheSingleRateFilter) {
  const FirColumn& c = GetParam();
  for (int32_t n : {1, 2, 3, 4, 5, 8, 9, 12, 13, 17}) {
    const std::vector<float> h = RandomSignal(size_t(n), uint32_t(n));
    const int32_t head = (n - 1 + 3) / 4 * 4;
    for (int32_t append : {head, head + 1, std::max(head, n) + 3}) {
      MultiRateFilter filter{2, 1, 1, append, head, n, 0, {1, 2}, {}};
      filter.sets.push_back(std::vector<float>(h.rbegin(), h.rend()));
      OwnedFir multi(BuildMultiRate(filter, c.column, std::vector<float>(size_t(n), 0.0f)));
      OwnedFir single;
      ASSERT_EQ(c.create(single.Out(), h.data(), n, nullptr), StatusOk);
      std::vector<int32_t> calls = {1, 2, 3, append - 1, append, append + 1, n - 1, n, n + 1};
      calls.insert(calls.end(), {append, 7, 400, append, 37, 1000, 4, 5});
      calls.erase(std::remove_if(calls.begin(), calls.end(), [](int32_t len) { return len < 1; }), calls.end());
      int64_t total = 0;
      for (int32_t len : calls) total += len;
      const std::vector<float> x = RandomSignal(size_t(total), 8);
      std::vector<float> a(x.size()), b(x.size());
      size_t at = 0;
      for (int32_t len : calls) {
        ASSERT_EQ(c.process(x.data() + at, a.data() + at, len, multi.Get()), StatusOk) << "n " << n << " H " << append;
        ASSERT_EQ(c.process(x.data() + at, b.data() + at, len, single.Get()), StatusOk);
        at += size_t(len);
      }
      const std::vector<double> want = NaiveFir(h, {}, x);
      for (size_t t = 0; t < at; ++t) {
        ASSERT_NEAR(a[t], b[t], 1e-5) << "n " << n << " H " << append << " output " << t;
        ASSERT_NEAR(a[t], want[t], 1e-5) << "n " << n << " H " << append << " output " << t;
      }
      // Column 0 sums both in the same order.
      if (c.column == 0) {
        EXPECT_EQ(std::memcmp(a.data(), b.data(), 4 * at), 0) << "n " << n << " H " << append;
      }
    }
  }
}

// Fault mended: a long call with fewer inputs than historyLength took its new
// history from before src, so such records were refused for every call. Now
// the history is the last historyLength values of the old history and the
// call's inputs. The record of mode 2, P = Q = 1, entries (1, 2),
// historyLength 5, headOutputCount 4 and appendCount 4 (a long call of 4
// steps keeps one past input and its own four), and records of modes 1 and 3
// whose shortest long call has 5 inputs for a history of 6; every call length
// in turn, each against the windows' definitions.
TEST_P(MultiRate, LongCallsShorterThanTheHistoryKeepTheLatestInputs) {
  std::vector<int32_t> steps;
  for (int32_t len = 1; len <= 12; ++len) steps.insert(steps.end(), {len, len});
  steps.insert(steps.end(), {40, 4, 5, 3, 101, 4});
  CheckCalls(WithRandomSets({2, 1, 1, 4, 4, 5, 0, {1, 2}, {}}), GetParam(), steps);
  CheckCalls(WithRandomSets({1, 1, 1, 4, 4, 6, 3, {2, 2}, {}}), GetParam(), steps);
  CheckCalls(WithRandomSets({3, 1, 1, 4, 4, 6, 0, {2, 3, 4, 4, 4}, {}}), GetParam(), steps);
}

// Mode 2 with entries (0, 2) and Q = 2 halves the rate: output t reads the
// window at position 2t; with one to three taps and more.
TEST_P(MultiRate, ModeTwoDecimates) {
  for (int32_t taps : {1, 2, 3, 6}) {
    const MultiRateFilter filter = WithRandomSets({2, 1, 2, 8, 4, taps, 0, {0, 2}, {}});
    CheckCalls(filter, GetParam(), {1, 3, 4, 5, 17, 64, 3, 101});
  }
}

// Mode 1 with P = 1: a call of four steps is one group on the window at
// entry[0], with coefficient sets 0 to 3.
TEST_P(MultiRate, ModeOneGroupSharesOneWindow) {
  const MultiRateFilter filter = WithRandomSets({1, 1, 1, 6, 4, 5, 4, {1, 3}, {}});
  CheckCalls(filter, GetParam(), {4, 4, 9, 2, 31, 4});
  std::vector<float> history = RandomSignal(5, 3);
  OwnedFir fir(BuildMultiRate(filter, GetParam().column, history));
  const float x[4] = {0.5f, -1, 2, 0.25f};
  float y[4];
  ASSERT_EQ(GetParam().process(x, y, 4, fir.Get()), StatusOk);
  const float stream[9] = {history[0], history[1], history[2], history[3], history[4], x[0], x[1], x[2], x[3]};
  for (int32_t j = 0; j < 4; ++j) {
    double want = 0;
    for (int32_t i = 0; i < 4; ++i) want += double(filter.sets[size_t(j)][size_t(i)]) * stream[1 + i];
    EXPECT_NEAR(y[j], want, 1e-6) << j;
  }
}

// Mode 1 with two groups per cycle, short and long calls; and a table whose
// last windows run past the data, cut in the tail (long calls only, so that
// no group reaches the end).
TEST_P(MultiRate, ModeOneCycles) {
  CheckCalls(WithRandomSets({1, 2, 1, 6, 8, 5, 5, {1, 2, 1}, {}}), GetParam(),
             {1, 2, 3, 6, 7, 8, 29, 64, 5});
  CheckCalls(WithRandomSets({1, 2, 1, 6, 8, 5, 5, {3, 2, -1}, {}}), GetParam(), {7, 8, 13, 40, 9});
}

// Mode 3 against its formula: a table inside the data for short and long
// calls, one whose last windows are cut in the tail, and two outputs per
// step.
TEST_P(MultiRate, ModeThree) {
  CheckCalls(WithRandomSets({3, 1, 1, 5, 4, 4, 0, {0, 1, 1, 0, 4}, {}}), GetParam(),
             {1, 3, 4, 5, 6, 9, 63, 2});
  CheckCalls(WithRandomSets({3, 1, 1, 5, 4, 4, 0, {1, 1, 2, 3, 4}, {}}), GetParam(), {6, 9, 63, 7});
  CheckCalls(WithRandomSets({3, 2, 1, 4, 8, 3, 0, {0, 0, 1, 1, 2, 2, 3, 3, 4}, {}}), GetParam(),
             {5, 9, 40, 6});
  // Four taps or more in mode 3 take the columns' one-output-at-a-time path.
  CheckCalls(WithRandomSets({3, 1, 1, 9, 8, 7, 0, {0, 1, 1, 0, 4}, {}}), GetParam(), {2, 10, 33});
}

// Faults mended: a long call computed headOutputCount outputs whatever it
// was asked for, so a record whose head is longer than a long call's outputs
// wrote past dst; and a head that is not a multiple of 4P passed the check,
// so that the kernels of columns 1 to 3, which compute whole cycles, wrote
// past dst (modes 2 and 3) or left an output unwritten (mode 1). Such records
// are refused in every column and nothing is written.
TEST_P(MultiRate, RecordsThatLeaveTheCallsArraysAreRefused) {
  const FirColumn& c = GetParam();
  struct Case {
    MultiRateFilter filter;
    int32_t steps;
    bool noOutputsPerStep = false;
  };
  const Case cases[] = {
      // Mode 2, H = 8: the shortest long call has 8 steps and 8 outputs.
      {WithRandomSets({2, 1, 1, 8, 12, 4, 0, {1, 2}, {}}), 8},
      // Mode 1, H = 6, P = 2: the shortest long call has 7 steps, 14 outputs.
      {WithRandomSets({1, 2, 1, 6, 16, 5, 5, {1, 2, 1}, {}}), 7},
      // P = 0 would divide by zero.
      {WithRandomSets({3, 1, 1, 5, 4, 4, 0, {0, 1, 1, 0, 4}, {}}), 6, true},
      // P = Q = 1, H = 5 and a head of 5 outputs, one more than a cycle, in
      // the shortest long call of each mode (6 steps in modes 1 and 3, 5 in
      // mode 2).
      {WithSetsOf(0.25f, {1, 1, 1, 5, 5, 4, 4, {1, 3}, {}}), 6},
      {WithSetsOf(0.25f, {2, 1, 1, 5, 5, 4, 0, {1, 2}, {}}), 5},
      {WithSetsOf(0.25f, {3, 1, 1, 5, 5, 4, 0, {0, 1, 2, 3, 4}, {}}), 6},
      // P = 2: a head of 4 is a group but not a cycle.
      {WithRandomSets({3, 2, 1, 4, 4, 3, 0, {0, 0, 1, 1, 2, 2, 3, 3, 4}, {}}), 5},
  };
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& test = cases[k];
    OwnedFir fir(BuildMultiRate(test.filter, c.column, std::vector<float>(size_t(test.filter.historyLength), 1.0f)));
    if (test.noOutputsPerStep) fir->outputsPerStep = 0;
    const std::vector<float> x = RandomSignal(size_t(test.steps * test.filter.q), 9);
    GuardedBuffer y(4 * int64_t{test.steps} * test.filter.p, 0);
    y.Fill(0x5a);
    EXPECT_EQ(c.process(x.data(), y.Floats(), test.steps, fir.Get()), ErrTagMismatch) << k;
    EXPECT_TRUE(y.GuardsIntact()) << k;
    EXPECT_EQ(std::count(y.Bytes(), y.Bytes() + y.Size(), uint8_t{0x5a}), y.Size()) << k;
  }
  // At the limit the head fits and the call runs.
  CheckCalls(WithRandomSets({2, 1, 1, 8, 8, 4, 0, {1, 2}, {}}), c, {8, 9, 20});
  // With the head cut to one cycle, the records above run in every mode.
  CheckCalls(WithRandomSets({1, 1, 1, 5, 4, 4, 4, {1, 3}, {}}), c, {6, 5, 7, 13, 4, 2});
  CheckCalls(WithRandomSets({2, 1, 1, 5, 4, 4, 0, {1, 2}, {}}), c, {5, 6, 7, 13, 4, 2});
  CheckCalls(WithRandomSets({3, 1, 1, 5, 4, 4, 0, {0, 1, 2, 3, 4}, {}}), c, {6, 5, 7, 13, 4, 2});
}

INSTANTIATE_TEST_SUITE_P(Columns, MultiRate, testing::ValuesIn(kFirColumns), FirColumnName);

}  // namespace
