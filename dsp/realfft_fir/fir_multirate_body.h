// The processing of multi-rate records (fir_multirate.h), written once over a
// column's traits C and instantiated by each column's file. C provides:
//   Groups(state, base, offset, dst, count, cursor)
//                count outputs (a multiple of 4P) in groups of four, position
//                p being base[p - offset]; returns the cursor after them
//   Coefficient(state, set, tap)   tap `tap` of a set in the column's layout
//   CopyFloats, MoveFloats
// A cursor is where the windows continue, in history coordinates: mode 1 the
// window position reached (with the cycle increment after a cycle's last
// group), mode 2 the next window, mode 3 the base of the next cycle.
#pragma once

#include <cstdint>

#include "dsp/realfft_fir/fir_state.h"

namespace {

// The windows and coefficient sets of the outputs of a run that starts at
// the beginning of a cycle, output by output.
class MultiRateWalk {
 public:
  MultiRateWalk(const FirState* state, int64_t cursor)
      : state_(state), cursor_(cursor), cycle_(4 * int64_t{state->outputsPerStep}) {}

  // Output t of the run (t = 0, 1, 2, ... in turn).
  void Next(int64_t t, int64_t& window, int64_t& set) {
    const int32_t* table = state_->phaseTable;
    const int64_t p = state_->outputsPerStep;
    switch (state_->mode) {
      case 1: {
        const int64_t phase = (t / 4) % p;
        if (t % 4 == 0) {
          group_ = cursor_ + table[phase];
          cursor_ = group_ + (phase == p - 1 ? table[p] : 0);
        }
        window = group_, set = 4 * phase + t % 4;
        return;
      }
      case 2:
        window = cursor_, set = 0;
        cursor_ += int64_t{table[1]} - table[0];
        return;
      default: {
        const int64_t r = t % cycle_;
        window = cursor_ + table[r], set = r;
        if (r == cycle_ - 1) cursor_ += table[cycle_];
        return;
      }
    }
  }
  int64_t Cursor() const { return cursor_; }

 private:
  const FirState* state_;
  int64_t cursor_;
  int64_t cycle_;
  int64_t group_ = 0;
};

inline int32_t MultiRateTaps(const FirState* state) {
  return state->mode == 1 ? state->tapsPerPhase : state->historyLength;
}

inline int64_t MultiRateStartCursor(const FirState* state) {
  return state->mode == 2 ? state->phaseTable[0] : 0;
}

// Outputs from..to-1, one at a time over their windows in tap order; in modes
// 1 and 3 a window ends at dataEnd.
template <typename C>
int64_t MultiRateTail(const FirState* state, const float* base, int64_t offset, int64_t dataEnd,
                      float* dst, int64_t from, int64_t to, int64_t cursor) {
  MultiRateWalk walk(state, cursor);
  const int32_t taps = MultiRateTaps(state);
  const bool cut = state->mode != 2;
  for (int64_t t = from; t < to; ++t) {
    int64_t window = 0, set = 0;
    walk.Next(t - from, window, set);
    float sum = 0.0f;
    for (int32_t i = 0; i < taps && (!cut || window + i < dataEnd); ++i) {
      sum += C::Coefficient(state, set, i) * base[window + i - offset];
    }
    dst[t] = sum;
  }
  return walk.Cursor();
}

// The two record constraints checked before a call: a long call never
// writes more head outputs than it was asked for, and its head ends on a
// cycle (the kernels of columns 1 to 3 compute whole cycles, and the outputs
// after the head start the phase table afresh). The window positions are
// not checked: the record's phase table, coefficients and parameters are
// trusted to keep every window of the head and the groups inside the
// history array and the caller's input.
inline bool MultiRateRecordFits(const FirState* state) {
  if (state->mode < 1 || state->mode > 3) return false;
  const int64_t p = state->outputsPerStep, q = state->inputsPerStep;
  const int64_t h = state->appendCount, head = state->headOutputCount;
  if (p < 1 || q < 1 || h < 0 || state->historyLength < 0) return false;
  const int64_t shortestLongCall = state->mode == 2 ? (h + q - 1) / q : h / q + 1;
  return head >= 0 && head <= p * shortestLongCall && head % (4 * p) == 0;
}

// The history a long call leaves: its last historyLength positions. A call
// with fewer inputs than that keeps the newest past inputs too; they and the
// first H inputs are already in the history array (a long call has at least
// H inputs), behind them come inputs H onwards.
template <typename C>
void KeepLatestInputs(FirState* state, const float* src, int64_t inputs) {
  const int32_t kept = state->historyLength, append = state->appendCount;
  float* history = state->history;
  if (inputs >= kept) {
    C::CopyFloats(src + inputs - kept, history, kept);
    return;
  }
  const int32_t fromArray = static_cast<int32_t>(int64_t{kept} + append - inputs);
  C::MoveFloats(history + inputs, history, fromArray);
  if (inputs > append) {
    C::CopyFloats(src + append, history + fromArray, static_cast<int32_t>(inputs - append));
  }
}

template <typename C>
int32_t ProcessMultiRate(FirState* state, const float* src, float* dst, int32_t len) {
  if (!MultiRateRecordFits(state)) return ErrTagMismatch;
  const int64_t inputs = int64_t{len} * state->inputsPerStep;
  const int64_t outputs = int64_t{len} * state->outputsPerStep;
  const int64_t cycle = 4 * int64_t{state->outputsPerStep};
  const int32_t kept = state->historyLength;
  const int32_t append = state->appendCount;
  float* history = state->history;
  int64_t cursor = MultiRateStartCursor(state);

  const bool isShort = state->mode == 2 ? inputs < append : inputs <= append;
  if (isShort) {
    C::CopyFloats(src, history + kept, static_cast<int32_t>(inputs));
    const int64_t groups = outputs - outputs % cycle;
    cursor = C::Groups(state, history, 0, dst, groups, cursor);
    MultiRateTail<C>(state, history, 0, kept + inputs, dst, groups, outputs, cursor);
    C::MoveFloats(history + inputs, history, kept);
    return StatusOk;
  }

  C::CopyFloats(src, history + kept, append);
  const int64_t head = state->headOutputCount;
  cursor = C::Groups(state, history, 0, dst, head, cursor);
  KeepLatestInputs<C>(state, src, inputs);
  // The rest from the caller's input: position p is src[p - kept].
  const int64_t rest = outputs - head;
  const int64_t whole = rest - rest % cycle;
  const int64_t tail = rest % cycle + (whole > 0 ? cycle : 0);
  cursor = C::Groups(state, src, kept, dst + head, rest - tail, cursor);
  MultiRateTail<C>(state, src, kept, kept + inputs, dst, outputs - tail, outputs, cursor);
  return StatusOk;
}

}  // namespace
