/*
 * Folds surround channels into the first two buffers, or spreads two or four channels over six,
 * working in place. The fold chooses its weights once and hands them to the loop for the channel
 * count. Since inputs and outputs share buffers, the order of reads and writes matters throughout:
 * a value is used or copied before its buffer is overwritten.
 */
#include "effectlib/kzorvosurr/effect/channel_matrices.h"

#include <algorithm>
#include <bit>

#include "effectlib/kzorvosurr/platform/com_types.h"

namespace {

// The mixes' exact single-precision values.
constexpr float kCentre = std::bit_cast<float>(0x3F34FDF4u);      // 0.707, not 1/sqrt 2
// The squares of 0.871 and 0.49 add up to about 0.999, so a surround channel keeps nearly the
// power that the plain weights 1 and 0 give it.
constexpr float kSurroundNear = std::bit_cast<float>(0x3F5EF9DBu);  // 0.871
constexpr float kSurroundFar = std::bit_cast<float>(0x3EFAE148u);   // 0.49
constexpr float kUpFront = std::bit_cast<float>(0x3F18FD40u);       // sqrt(5/14)
constexpr float kUpCentre = std::bit_cast<float>(0x3F08D677u);      // sqrt(2/7)
constexpr float kUpBack = std::bit_cast<float>(0x3F3504F3u);        // sqrt(1/2)

// a weighs a surround channel on its own side, b on the other.
void DownmixSix(ChannelArray c, uint32_t frames, float a, float b) {
  for (uint32_t i = 0; i < frames; ++i) {
    const float centre = (c[3][i] + c[2][i]) * kCentre;
    // With only c[4] at 1 and the weights 0.871 and 0.49, left becomes -0.871 and right +0.49.
    // Both results are computed before either is stored, and regrouping the terms could change the
    // rounding.
    const float left = ((centre - a * c[4][i]) - b * c[5][i]) + c[0][i];
    const float right = ((centre + b * c[4][i]) + a * c[5][i]) + c[1][i];
    c[0][i] = left;
    c[1][i] = right;
  }
}

void DownmixEight(ChannelArray c, uint32_t frames, float a, float b) {
  // Two channels now share each side; halving lets an equal signal in both add up to the
  // six-channel weight.
  const float halfA = a * 0.5f;
  const float halfB = b * 0.5f;
  for (uint32_t i = 0; i < frames; ++i) {
    const float centre = (c[2][i] + c[3][i]) * kCentre;
    const float leftSurround = c[6][i] + c[4][i];
    const float rightSurround = c[7][i] + c[5][i];
    const float left = ((centre - halfA * leftSurround) - halfB * rightSurround) + c[0][i];
    const float right = ((halfB * leftSurround + centre) + halfA * rightSurround) + c[1][i];
    c[0][i] = left;
    c[1][i] = right;
  }
}

void DownmixFour(ChannelArray c, uint32_t frames, float a, float b) {
  for (uint32_t i = 0; i < frames; ++i) {
    // This layout has no centre or low-frequency channel, and its back pair is in channels 2 and
    // 3.
    const float left = c[0][i] - (b * c[3][i] + a * c[2][i]);
    const float right = (a * c[3][i] + b * c[2][i]) + c[1][i];
    c[0][i] = left;
    c[1][i] = right;
  }
}

}  // namespace

void DownmixToStereo(ChannelArray buffers, uint32_t inChannels, uint32_t,
                     uint32_t frames, bool plainSurroundMix) {
  const float a = plainSurroundMix ? 1.0f : kSurroundNear;
  const float b = plainSurroundMix ? 0.0f : kSurroundFar;
  switch (inChannels) {
    case 4:
      DownmixFour(buffers, frames, a, b);
      break;
    case 6:
      DownmixSix(buffers, frames, a, b);
      break;
    case 8:
      DownmixEight(buffers, frames, a, b);
      break;
    default:
      break;
  }
}

int32_t UpmixStereoToSurround(ChannelArray buffers, uint32_t inChannels, uint32_t,
                              uint32_t frames) {
  // Six or more channels need no spreading. For 2 or 4, the array must still have writable buffers
  // up to channel 5.
  if (inChannels >= 6) return 1;
  if (inChannels != 2 && inChannels != 4) return E_INVALIDARG;
  ChannelArray c = buffers;
  if (inChannels == 2) {
    // Copied before the loop scales the front, so the back pair ends at 0.707 of the input, not
    // 0.707 x 0.598 of it.
    std::copy_n(c[0], frames, c[4]);
    std::copy_n(c[1], frames, c[5]);
    for (uint32_t i = 0; i < frames; ++i) {
      // The centre comes first because the next two lines overwrite its inputs. With both inputs
      // at 1 it becomes 1.069.
      c[2][i] = (c[1][i] + c[0][i]) * kUpCentre;
      c[0][i] = c[0][i] * kUpFront;
      c[1][i] = c[1][i] * kUpFront;
      c[4][i] = c[4][i] * kUpBack;
      c[5][i] = c[5][i] * kUpBack;
    }
  } else {
    // The back pair has to move out before channel 2 takes the centre and channel 3 is cleared.
    std::copy_n(c[2], frames, c[4]);
    std::copy_n(c[3], frames, c[5]);
    for (uint32_t i = 0; i < frames; ++i) c[2][i] = (c[1][i] + c[0][i]) * kUpCentre;
    std::fill_n(c[3], frames, 0.0f);
  }
  return 0;
}
