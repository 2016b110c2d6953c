/*
 * Runs one render from source to sink: both formats are offered to the effect first, then the
 * chosen parameters, and after that each pass of a single loop reads, pads, processes and writes
 * one buffer. Two running counts, frames read and frames written, decide when the loop ends, with
 * the stated latency added to the input's length. Each failure returns at once with its text in
 * `error`, leaving the sink unfinished.
 */
#include "tools/render/stream_renderer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "tools/render/effect_module.h"

namespace {

// 32-bit float in an extensible record, as hosts describe their buffers.
WAVEFORMATEXTENSIBLE FloatFormat(int32_t channels, int32_t rate) {
  WAVEFORMATEXTENSIBLE f;
  // The channel mask stays 0, so the format names no speaker positions.
  std::memset(&f, 0, sizeof f);
  f.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
  f.Format.nChannels = static_cast<uint16_t>(channels);
  f.Format.nSamplesPerSec = static_cast<uint32_t>(rate);
  f.Format.wBitsPerSample = 32;
  f.Format.nBlockAlign = static_cast<uint16_t>(4 * channels);
  f.Format.nAvgBytesPerSec = f.Format.nBlockAlign * f.Format.nSamplesPerSec;
  f.Format.cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
  f.Samples.wValidBitsPerSample = 32;
  f.SubFormat = {0x00000003, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
  return f;
}

// Planar buffers with their pointers.
struct Buffers {
  // The pointers aim into the inner vectors, so these must not be resized, and a copied Buffers
  // would still point at the original's samples.
  Buffers(int32_t channels, int32_t frames) : data(size_t(channels), std::vector<float>(size_t(frames))) {
    for (auto& c : data) pointers.push_back(c.data());
  }
  std::vector<std::vector<float>> data;
  std::vector<float*> pointers;
};

bool SetParameters(ISurroundEffect& effect, const RenderOptions& o, std::string& error) {
  struct Parameter {
    const char* option;
    uint8_t id;
    bool given;
    uint32_t value;
    bool inForce;  // the starting selection holds it already (ids 3 and 4 refuse it)
  };
  // The value_or fallbacks only fill rows that are not given and are never sent. The filter row is
  // inverted: on sends 0 to the bypass, off sends 1.
  const Parameter parameters[] = {
      {"--filter", FilterBypass, o.filterStage.has_value(), o.filterStage.value_or(false) ? 0u : 1u, false},
      {"--type", VirtualizerType, o.type.has_value(), o.type.value_or(1), false},
      {"--variant", VirtualizerVariant, o.variant.has_value(), o.variant.value_or(3), o.variant == 3u},
      {"--filter-table", FilterIndex, o.filterTable.has_value(), o.filterTable.value_or(0), o.filterTable == 0u},
      {"--upmix", StereoUpmix, o.upmix.has_value(), o.upmix.value_or(false) ? 1u : 0u, false},
  };
  for (const Parameter& p : parameters) {
    if (!p.given || p.inForce) continue;
    uint32_t value = p.value;
    const HRESULT hr = effect.SetParameter(p.id, 4, &value);
    if (FAILED(hr)) {
      error = std::string("the effect refused ") + p.option + " " + std::to_string(p.value) + ": " + HresultText(hr);
      return false;
    }
  }
  return true;
}

}  // namespace

// 480 with the filter on gives 511 + 767 = 1278; 1536 is a multiple of both blocks and gives 0.
int32_t StatedLatency(int32_t bufferFrames, bool filterStage) {
  const int32_t virtualizer = bufferFrames % 512 != 0 ? 511 : 0;
  const int32_t filter = filterStage && bufferFrames % 768 != 0 ? 767 : 0;
  return virtualizer + filter;
}

bool RenderStream(ISurroundEffect& effect, AudioSource& source, StereoWavWriter& sink,
                  const RenderOptions& options, const std::function<void(double)>& progress,
                  RenderReport& report, std::string& error) {
  const int32_t channels = source.Channels();
  const int32_t rate = source.Rate();
  const WAVEFORMATEXTENSIBLE in = FloatFormat(channels, rate), out = FloatFormat(2, rate);
  const HRESULT hr = effect.Initialize(&in.Format, &out.Format, 1, 0);
  if (FAILED(hr)) {
    error = "the effect refused the format of " + source.Name() + ": " + HresultText(hr);
    return false;
  }
  if (!SetParameters(effect, options, error)) return false;

  const int32_t n = options.bufferFrames;
  report = {};
  report.latency = StatedLatency(n, options.filterStage.value_or(false));
  // Six buffers at least: stereo input is up-mixed in place.
  Buffers input(std::max(6, channels), n), scratch(std::max(6, channels), n), output(2, n);
  int64_t total = source.Frames() >= 0 ? source.Frames() + report.latency : -1;
  bool ended = false;
  // For 10007 input frames in buffers of 480, the total is 10518: the 21st call reads the last 407
  // frames, and the 22nd takes silence and keeps 438.
  for (int64_t call = 0; total < 0 || report.outputFrames < total; ++call) {
    int32_t read = 0;
    if (!ended && !source.Read(input.pointers.data(), n, read, error)) return false;
    // Cleared on every call, since processing may have overwritten the buffers, those beyond the
    // source's channels included.
    for (size_t c = 0; c < input.data.size(); ++c) {
      const int32_t from = c < size_t(channels) ? read : 0;
      std::fill(input.data[c].begin() + from, input.data[c].end(), 0.0f);
    }
    // A short read is the end mark, even at 0 frames, and replaces a declared length that proved
    // too long.
    if (!ended && read < n) {
      ended = true;
      total = report.inputFrames + read + report.latency;
    }
    report.inputFrames += read;
    // Milliseconds from the start, multiplied in 64 bits before dividing so that rounding does not
    // add up: 512 frames at 44100 Hz give 0, 11, 23.
    const uint32_t stamp = static_cast<uint32_t>(call * n * 1000 / rate);
    effect.Process(input.pointers.data(), output.pointers.data(), uint32_t(n), stamp, scratch.pointers.data());
    // Until a source of unknown length ends, every frame is kept.
    const int64_t left = total < 0 ? n : total - report.outputFrames;
    const int32_t keep = static_cast<int32_t>(std::min<int64_t>(n, left));
    if (!sink.Write(output.data[0].data(), output.data[1].data(), keep, error)) return false;
    report.outputFrames += keep;
    // Skipped while the length is unknown, and for an empty result, which would divide by 0.
    if (total > 0) progress(double(report.outputFrames) / double(total));
  }
  return sink.Finish(error);
}
