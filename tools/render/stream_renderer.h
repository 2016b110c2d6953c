// Drives the effect as an audio host does: formats it for the source, sets
// the parameters asked for, and calls Process buffer by buffer with scratch
// buffers and time stamps that rise with the audio, feeding full buffers
// only (the last one padded with silence, then silence until the delayed
// signal is out), so the output is the input's length plus the latency.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "effectlib/kzorvosurr/effect/surround_effect.h"
#include "tools/render/audio_source.h"
#include "tools/render/render_options.h"
#include "tools/render/sound_file.h"

// The frames by which the output lags the input: 511 while the virtualizer
// re-blocks (buffers that are not a multiple of its 512-frame block), plus
// 767 while the filter stage re-blocks (buffers that are not a multiple of
// its 768-frame block).
int32_t StatedLatency(int32_t bufferFrames, bool filterStage);

struct RenderReport {
  int64_t inputFrames = 0;
  int64_t outputFrames = 0;
  int32_t latency = 0;
};

// `progress` receives the share of the output written, from 0 to 1. The
// sink is finished, and so in place, when all went well. False with `error`
// when the effect refuses the source's format or a parameter, or a file
// fails.
bool RenderStream(ISurroundEffect& effect, AudioSource& source, StereoWavWriter& sink,
                  const RenderOptions& options, const std::function<void(double)>& progress,
                  RenderReport& report, std::string& error);
