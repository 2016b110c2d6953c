// The floor under the recursive states of the post-processing modules, and
// their guard against samples that are not finite.
//
// A recursion that decays after its input falls silent rings down into
// subnormal values and, through rounding, can settle there for as long as
// the silence lasts, which costs real time on processors that handle
// subnormals slowly. So once the whole state of a recursion lies below
// StateFloor it is set to 0, and the recursion falls silent. The floor,
// 1e-30 (-600 dB), lies far below any output that matters (-300 dB and up
// are untouched) and above 2^-100, so that sums and differences of values on
// or above it are 0 or normal as well.
//
// Only the whole state may go: setting one value of a second-order state to
// 0 at a zero crossing of its ringing would feed the floor's error back into
// the resonance and keep it ringing just above the floor.
//
// An infinite or NaN value never enters a state either: it would stay in the
// recursion for good. It becomes 0, and the recursion goes on as if started
// from silence.
#pragma once

#include <cmath>
#include <limits>

inline constexpr float StateFloor = 1e-30f;

inline bool IsFinite(float v) { return std::fabs(v) <= std::numeric_limits<float>::max(); }

// The state of a first-order recursion: v, or 0 when |v| lies below the
// floor or v is not finite.
inline float SettledState(float v) {
  const float magnitude = std::fabs(v);
  return magnitude >= StateFloor && magnitude <= std::numeric_limits<float>::max() ? v : 0.0f;
}

// The two outputs that make the state of a second-order recursion, the
// newest (just computed) and the one before it (already settled): the newest
// set to 0 when it is not finite, and both when both lie below the floor.
inline void SettleSecondOrder(float& newest, float& previous) {
  if (!IsFinite(newest)) newest = 0.0f;
  if (std::fabs(newest) < StateFloor && std::fabs(previous) < StateFloor) newest = previous = 0.0f;
}
