/*
 * Keeps one set of equaliser settings and distributes it to a filter object per channel, which
 * then processes fixed blocks. Construction lays out the default bands, builds the channels and
 * runs a first Update; later changes take effect when their dirty bits are set and the next Update
 * runs. Update expands a preset into finer requests, then copies limited values into the channels
 * and marks them pending, so that each channel redesigns its own filters. The scratch buffer is
 * shared, so channels are processed one after another.
 */
#include "effectlib/kzorvosurr/post/equalizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr int32_t kMaxBands = EqualizerChannel::MaxBands;
constexpr float kGainLimit = 12.0f;  // dB either way
constexpr float kMinQ = 0.5f;
constexpr float kMaxQ = 10.0f;

void CopyFrames(float* dst, const float* src, int32_t frames) {
  std::memmove(dst, src, sizeof(float) * size_t(frames));
}

float LimitGain(float decibels) { return std::clamp(decibels, -kGainLimit, kGainLimit); }

// The fields a band count names must stay inside the 15-entry tables.
int32_t LimitBandCount(int32_t count) { return std::clamp(count, 1, kMaxBands); }

}  // namespace

Equalizer::Equalizer() {
  // The trailing parentheses zero-fill the presets, so entries that are never set hold defined
  // values.
  presets.reset(new (std::nothrow) EqualizerPreset[size_t(presetCount)]());
  if (presets) {
    std::strcpy(presets[0].name, "Reset");
  } else {
    constructionError = -1;
  }

  settings.bandCount = 5;
  settings.lowShelfOn = 0;
  settings.highShelfOn = 0;
  settings.cascade = 0;
  settings.blockMode = 1;
  // The layout must precede BuildChannels, which already copies bands and shelves from the
  // settings into the channels.
  LayoutBands();

  if (!scratch.Reserve(BlockFrames)) constructionError = -1;

  BuildChannels();

  // Setting all bits includes UpdatePreset, so Update reloads preset 0; LayoutBands stored the
  // current settings there, so the reload keeps the default layout.
  dirtyFlags = -1;
  SetBlockSize(BlockFrames);
  Update();
}

Equalizer::~Equalizer() = default;

int32_t Equalizer::ConfigurationWord() const {
  // The band count sits above four switch bits: five bands, shelves off, parallel and block mode
  // give 5 * 16 + 1 = 81.
  return settings.bandCount * 16 + (settings.highShelfOn ? 8 : 0) + (settings.lowShelfOn ? 4 : 0) +
         (settings.cascade ? 2 : 0) + (settings.blockMode ? 1 : 0);
}

void Equalizer::BuildChannels() {
  const int32_t word = ConfigurationWord();
  const int32_t rate = int32_t(outputFormat.Format.nSamplesPerSec);
  for (auto& channel : channels) {
    // An existing channel is kept only if the configuration is unchanged. The initial
    // channelConfig of 0 matches no real word, because at least one band makes the word 16 or
    // more.
    if (channel && word == channelConfig) continue;
    channel.reset(new (std::nothrow) EqualizerChannel(rate, word));
    if (!channel) {
      constructionError = -1;
      return;
    }
  }
  ApplyBands();
  ApplyLowShelf();
  ApplyHighShelf();
  channelConfig = word;
}

// Integer division drops the remainder before scaling back: 73 becomes 70, 126 becomes 100 and
// 12624 becomes 12000.
int32_t Equalizer::RoundFrequency(int32_t v) {
  if (v < 10) return 10;
  if (v < 50) return v / 5 * 5;
  if (v < 100) return v / 10 * 10;
  if (v < 500) return v / 50 * 50;
  if (v < 1000) return v / 100 * 100;
  if (v < 5000) return v / 500 * 500;
  return v / 1000 * 1000;
}

void Equalizer::LayoutBands() {
  const int32_t n = LimitBandCount(settings.bandCount);
  settings.bandCount = n;
  // Log-spaced between 80 Hz and 20 kHz, n + 1 steps; each band spans a step.
  const float lo = std::log(80.0f), hi = std::log(20000.0f);
  // Five bands give ln(250) / 6, about 0.920, so neighbouring centres differ by a factor of about
  // 2.51 before rounding.
  const float step = (hi - lo) / float(n + 1);
  for (int32_t i = 0; i < n; ++i) {
    const double centre = std::exp((i + 0.5) * double(step) + double(lo));
    const double edge = std::exp((i + 1.5) * double(step) + double(lo));
    settings.bandCentre[i] = RoundFrequency(int32_t(centre));  // never below 10
    settings.bandEdge[i] = RoundFrequency(int32_t(edge));
    settings.bandGain[i] = 0.0f;
    settings.bandQ[i] = 5.0f;
    // The band is placed midway between its rounded centre and edge: for the first of five bands,
    // 126 and 318 Hz round to 100 and 300, giving 200 Hz.
    settings.bandFrequency[i] = (settings.bandCentre[i] + settings.bandEdge[i]) / 2;
  }
  settings.lowShelfFrequency = (settings.bandCentre[0] + 80) / 2;
  // With five bands the last edge is 12000 Hz, so the high shelf lands at 16000 Hz; the low shelf
  // is at (100 + 80) / 2 = 90 Hz.
  settings.highShelfFrequency = (settings.bandEdge[n - 1] + 20000) / 2;
  settings.lowShelfGain = 0.0f;
  settings.highShelfGain = 0.0f;
  if (presets) {
    presets[0] = settings;
    // The struct copy above also replaced the preset's name, so it has to be written again.
    std::strcpy(presets[0].name, "Reset");
  }
}

// Visits every channel that exists, whatever the format, whereas the Apply methods stop at the
// input format's channel count.
template <class Action>
void Equalizer::ForEachChannel(Action action) {
  for (auto& channel : channels) {
    if (channel) action(*channel);
  }
}

int32_t Equalizer::AppliedChannels() const {
  return std::min<int32_t>(inputFormat.Format.nChannels, MaxModuleChannels);
}

void Equalizer::ApplyBands() {
  for (int32_t c = 0; c < AppliedChannels(); ++c) {
    EqualizerChannel* channel = channels[c].get();
    if (!channel || !channel->bands) continue;
    const int32_t top = channel->sampleRate / 2;
    // The smaller count keeps the loop within both the settings and what the channel currently
    // uses.
    const int32_t count = std::min(settings.bandCount, channel->bandCount);
    for (int32_t j = 0; j < count; ++j) {
      EqualizerBand& band = channel->bands[j];
      const int32_t f = settings.bandFrequency[j];
      // Frequencies must stay below half the channel's rate: at 44100 Hz, 22050 or more becomes
      // 21050. A negative value falls back to 80 Hz, and 0 is kept.
      band.frequency = f < 0 ? 80 : f >= top ? top - 1000 : f;
      band.gain = LimitGain(settings.bandGain[j]);
      band.q = std::clamp(settings.bandQ[j], kMinQ, kMaxQ);
    }
    channel->pending |= EqualizerChannel::PendingBands;
  }
}

void Equalizer::ApplyLowShelf() {
  for (int32_t c = 0; c < AppliedChannels(); ++c) {
    EqualizerChannel* channel = channels[c].get();
    if (!channel) continue;
    const int32_t f = settings.lowShelfFrequency;
    // The low shelf is held to a quarter of the rate, 11025 Hz at 44100, rather than half as for
    // the bands.
    channel->lowShelfFrequency = f < 0 ? 80 : std::min(f, channel->sampleRate / 4);
    channel->lowShelfGain = LimitGain(settings.lowShelfGain);
    channel->pending |= EqualizerChannel::PendingLowShelf;
  }
}

void Equalizer::ApplyHighShelf() {
  for (int32_t c = 0; c < AppliedChannels(); ++c) {
    EqualizerChannel* channel = channels[c].get();
    if (!channel) continue;
    const int32_t top = channel->sampleRate / 2;
    const int32_t f = settings.highShelfFrequency;
    // Same upper limit as for the bands, but a negative frequency falls back to 5300 Hz.
    channel->highShelfFrequency = f < 0 ? 5300 : f >= top ? top - 1000 : f;
    channel->highShelfGain = LimitGain(settings.highShelfGain);
    channel->pending |= EqualizerChannel::PendingHighShelf;
  }
}

void Equalizer::LoadPreset(int32_t& flags) {
  if (!presets) return;
  const int32_t count = LimitBandCount(presets[presetIndex].bandCount);
  if (count != settings.bandCount) {
    settings.bandCount = count;
    LayoutBands();
    flags |= UpdateBandCount;
  }
  // The whole struct is replaced, so the preset's own frequencies and gains take over from any
  // layout computed just above.
  settings = presets[presetIndex];
  // The copy brings back the stored count, so it is limited again: a zero-filled preset has 0
  // bands and is treated as having 1.
  settings.bandCount = LimitBandCount(settings.bandCount);
  // The flags are the caller's local copy, so the bits added here are seen by the tests that
  // follow in Update.
  flags |= UpdateBandCount | UpdateLowShelfOn | UpdateHighShelfOn | UpdateBlockMode | UpdateCascade;
}

int32_t Equalizer::Update() {
  int32_t flags = dirtyFlags;
  // Taken before any request is added; that loses nothing, because further bits are only requested
  // by bits already in this mask.
  const bool changes = (flags & (UpdatePreset | UpdateHighShelf | UpdateLowShelf | UpdateBands | UpdateCascade |
                                 UpdateBlockMode | UpdateHighShelfOn | UpdateLowShelfOn | UpdateBandCount)) != 0;
  if (flags & UpdatePreset) LoadPreset(flags);
  if (flags & UpdateBandCount) {
    ForEachChannel([&](EqualizerChannel& ch) {
      ch.pending = EqualizerChannel::PendingAll;
      ch.bandCount = settings.bandCount;
    });
    // A new band count may expose bands the channels have not received yet, so their values are
    // copied again below.
    flags |= UpdateBands;
  }
  // The channels know one block mode (1) and one series form (2).
  if (flags & UpdateBlockMode) {
    ForEachChannel([&](EqualizerChannel& ch) {
      ch.blockMode = settings.blockMode ? 1 : 0;
      ch.pending = EqualizerChannel::PendingAll;
    });
  }
  if (flags & UpdateCascade) {
    ForEachChannel([&](EqualizerChannel& ch) {
      ch.cascade = settings.cascade ? 2 : 0;
      ch.pending = EqualizerChannel::PendingAll;
    });
  }
  if (flags & UpdateHighShelfOn) {
    ForEachChannel([&](EqualizerChannel& ch) {
      ch.highShelfOn = settings.highShelfOn ? 1 : 0;
      ch.pending = EqualizerChannel::PendingAll;
    });
    flags |= UpdateHighShelf;
  }
  if (flags & UpdateLowShelfOn) {
    ForEachChannel([&](EqualizerChannel& ch) {
      ch.lowShelfOn = settings.lowShelfOn ? 1 : 0;
      ch.pending = EqualizerChannel::PendingAll;
    });
    flags |= UpdateLowShelf;
  }
  // The value copies come after all the switches, because those branches may have just requested
  // them.
  if (flags & UpdateBands) ApplyBands();
  if (flags & UpdateLowShelf) ApplyLowShelf();
  if (flags & UpdateHighShelf) ApplyHighShelf();
  dirtyFlags = 0;
  if (!changes) return 0;
  // This must follow the Apply calls, so that channel 0 is designed from the new values.
  if (channels[0]) channels[0]->RecomputeCoefficients();
  return 1;
}

void Equalizer::SetEnabled(int32_t flag) {
  if (flag == enabled) return;
  enabled = flag;
  dirtyFlags |= UpdateEnabled;
}

int32_t Equalizer::ProcessBlock(ChannelArray in, ChannelArray out) {
  if (constructionError != 0) return 0;
  // Every channel works on exactly BlockFrames samples: refuse another block.
  if (queueBlockSize != BlockFrames) return 0;
  Update();
  const int32_t count = std::min<int32_t>(outputFormat.Format.nChannels, MaxModuleChannels);
  for (int32_t c = 0; c < count; ++c) {
    EqualizerChannel* channel = channels[c].get();
    // The filter writes to scratch rather than out, so if RunChannel reports failure an in-place
    // buffer still holds the input, and a separate output gets it from the copy below.
    if (enabled && channel && channel->constructionError == 0 &&
        channel->RunChannel(in[c], scratch.Data()) == 0) {
      CopyFrames(out[c], scratch.Data(), BlockFrames);
    } else if (in[c] != out[c]) {
      // Disabled, or a channel that could not be built: pass its input on.
      CopyFrames(out[c], in[c], BlockFrames);
    }
  }
  return BlockFrames;
}
