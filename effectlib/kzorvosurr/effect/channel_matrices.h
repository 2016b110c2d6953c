// In-place channel matrices of the effect object's buffer processing. Plain
// passes over planar buffers (ChannelArray, channel_array.h): no state, no
// allocation. Arithmetic is single precision in the order each formula is
// written, so results are bit-exact on every build.
#pragma once

#include <cstdint>

#include "effectlib/kzorvosurr/modules/channel_array.h"

// Folds 6 (FL FR FC LFE BL BR), 8 (... SL SR) or 4 (FL FR BL BR) channels into
// channels 0 and 1; channels 2 and above are read and left as they are. The
// surround channels weigh a on their own side and b on the other (a = 1,
// b = 0 with plainSurroundMix, else 0.871 and 0.49; halved for 7.1), with a
// minus sign on the left. Any other channel count, and 0 frames, change
// nothing. outChannels is not used.
void DownmixToStereo(ChannelArray buffers, uint32_t inChannels, uint32_t outChannels,
                     uint32_t frames, bool plainSurroundMix);

// Spreads stereo over six channels: front pair scaled by sqrt(5/14), centre
// (L + R) sqrt(2/7), back pair a copy of the front scaled by sqrt(1/2);
// channel 3 is neither read nor written. From 4 channels (FL FR BL BR): the
// back pair moves to channels 4 and 5, the centre is made as for stereo,
// channel 3 becomes silence and the front stays. Returns 0; 1 for 6 or more
// channels and E_INVALIDARG for 0, 1, 3 or 5, changing nothing.
// outChannels is not used.
int32_t UpmixStereoToSurround(ChannelArray buffers, uint32_t inChannels,
                              uint32_t outChannels, uint32_t frames);
