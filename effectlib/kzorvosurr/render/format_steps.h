// The format steps that the renderers and their convolvers share.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "effectlib/kzorvosurr/modules/audio_module.h"

// Copies the 40-byte record into both formats of `module` and sets its status
// to 0; for a null record sets status -1 and returns -1, else 0.
int32_t TakeFormat(AudioModule& module, const WAVEFORMATEXTENSIBLE* format);

// TakeFormat, then: when the channel count is one of `accepted`, the output
// format gets two channels, with the block alignment and the byte rate to
// match and every other field as in the input, and the result is 0;
// otherwise status -1 and -1.
int32_t TakeStereoOutputFormat(AudioModule& module, const WAVEFORMATEXTENSIBLE* format,
                               std::initializer_list<int32_t> accepted);
