// The format step of the convolvers, which take planar input of a few
// channel counts and put out two channels.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "effectlib/kzorvosurr/modules/audio_module.h"

// Copies the 40-byte record into both formats of `module` and sets its status
// to 0. When the channel count is one of `accepted`, the output format gets
// two channels, with the block alignment and the byte rate to match and every
// other field as in the input, and the result is 0. Otherwise, and for a null
// record (which is not copied), status -1 and -1.
int32_t TakeStereoOutputFormat(AudioModule& module, const WAVEFORMATEXTENSIBLE* format,
                               std::initializer_list<int32_t> accepted);
