// The surround convolver's channel fold: 2, 6 or 8 planar channels (wave
// order FL, FR, FC, LFE, BL, BR, SL, SR) into the signals its head filters
// take, each scaled by the fold gain g:
//
//   slot 0  front sum            (FL + FR) g + LFE g
//   slot 1  front difference     (FL - FR) g
//   slot 2  centre               FC g
//   slot 4  surround sum         (LS + RS) g
//   slot 5  surround difference  (LS - RS) g
//
// Stereo has slots 0 and 1 only, with no LFE term. LS and RS are BL and BR
// for 5.1; 7.1 mixes its rear channels into them first, LS = SL + 0.92 BL +
// 0.49 BR and RS = SR + 0.392 BL + 0.871 BR (the two sides are not mirror
// images of each other: the renderer was tuned so).
#pragma once

#include <cstdint>

inline constexpr float SurroundFoldStereoGain = 2.2f;
inline constexpr float SurroundFoldGain = 1.5554f;
inline constexpr float SurroundFoldLeftFromBackLeft = 0.92f;
inline constexpr float SurroundFoldLeftFromBackRight = 0.49f;
inline constexpr float SurroundFoldRightFromBackLeft = 0.392f;
inline constexpr float SurroundFoldRightFromBackRight = 0.871f;

// Folds `frames` frames of in[0 .. channels-1] into the slots of `out` above
// (out[3], out[6] and out[7] are neither read nor written). out may be in,
// as the convolver folds, or arrays apart from every input channel. Four
// frames a step with the same single-precision operations, in the same
// operand order, as one frame at a time.
void FoldSurroundChannels(const float* const* in, float* const* out, int32_t channels, int32_t frames);
