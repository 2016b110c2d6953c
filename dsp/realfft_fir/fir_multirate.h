// Multi-rate FIR records (FI03). Every step of the filter consumes Q =
// inputsPerStep inputs and produces P = outputsPerStep outputs; a call of
// `length` steps reads length Q inputs and writes length P outputs, each a
// dot product of a window of inputs with a coefficient set. Four outputs form
// a group, and the phase table and the coefficient sets run in cycles of 4P
// outputs, starting afresh at every call.
//
// Positions are history coordinates: 0 is the oldest kept past input,
// historyLength + i is input i of the call. A window of T taps at position p
// covers p..p+T-1. Output t, group g = t / 4, lane j = t % 4:
//   mode 1  phaseTable holds P + 1 entries; group g's window is
//           pos(g) = pos(g-1) + entry[g % P] (pos(-1) = 0), plus entry[P]
//           whenever a cycle has just ended (g % P == 0, g > 0); T =
//           tapsPerPhase, coefficient set 4 (g % P) + j.
//   mode 2  window entry[0] + t (entry[1] - entry[0]); one set of T =
//           historyLength taps.
//   mode 3  phaseTable holds 4P + 1 entries; window (t / 4P) entry[4P] +
//           entry[t % 4P], set t % 4P, T = historyLength.
//
// A call is short when its inputs fit behind the history (modes 1 and 3:
// inputs <= appendCount H; mode 2: inputs < H): the inputs are appended, the
// outputs up to the last whole cycle are computed in groups from the history
// array, the rest one by one (the tail), and the last historyLength entries
// move to the front. A long call appends only H inputs, computes
// headOutputCount outputs in groups from the history array, keeps the last
// historyLength positions as the new history (its last historyLength inputs,
// or, when it has fewer, the newest past inputs followed by all of them), and
// computes the rest from the caller's input where it lies: in groups up to
// the tail, which takes the outputs beyond the last whole cycle plus one
// whole cycle when there is one.
// In the tail of modes 1 and 3 a window is cut at the end of the data; mode 2
// reads every tap.
//
// The record is trusted to keep every window inside the history array (which
// holds historyLength + H floats) and the caller's input: the head's windows
// below historyLength + H, later windows of a long call at or after
// historyLength, mode 2's tail inside the data. What the processing checks,
// before anything is written (ErrTagMismatch otherwise):
//   - mode 1, 2 or 3, and P >= 1, Q >= 1;
//   - 0 <= headOutputCount <= the outputs of the shortest long call
//     (P (H / Q + 1) in modes 1 and 3, P ceil(H / Q) in mode 2), so that a
//     long call never writes more outputs than it was asked for;
//   - headOutputCount a multiple of 4P, so that the head ends on a cycle.
//
// Coefficient layouts in tapsX4 (c_s[i] = tap i of set s):
//   mode 1, all columns: one block of T x 4 floats per group of the cycle;
//           float 4i + j of block b is c_(4b+j)[i].
//   mode 2, column 0: every tap four times, floats 4i..4i+3 are c[i].
//           Columns 1 to 3: from four taps on, c[0..T-1] in order; with one
//           to three taps the sequence c[0..T-1] four times in a row, copy k
//           (floats kT..kT+T-1) serving lane k of a group of four outputs.
//   mode 3, column 0: one block of T x 4 floats per group, float 4i + j of
//           block b is c_(4b+j)[i]. Columns 1 to 3: the sets one after the
//           other, set s at floats sT..sT+T-1.
//
// Each group output and each tail output sums its taps in tap order from 0
// in column 0; columns 1 to 3 group their sums as their kernels say
// (fir_kernels.h), so the columns agree up to rounding.
#pragma once

#include <cstdint>

#include "dsp/realfft_fir/fir_state.h"

namespace column0 {
// The multi-rate processing of column 0, called by FirProcess after its
// pointer and length checks; length counts steps.
int32_t FirProcessMultiRate(FirState* state, const float* src, float* dst, int32_t length);
}  // namespace column0
