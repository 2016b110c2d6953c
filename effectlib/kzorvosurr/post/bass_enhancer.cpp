/*
 * Chooses a row of the built-in bass table from the sample rate and preset index, stages it in the
 * core, and runs the core on stereo input or copies the input through. SetFormat only records the
 * rate index and marks FormatChanged; the row is loaded by the next Update, which Process runs
 * before it touches audio. LoadPreset in turn marks the core's own flags, and the core acts on
 * those in its own Update.
 */
#include "effectlib/kzorvosurr/post/bass_enhancer.h"

#include <new>

#include "effectlib/kzorvosurr/data/bass_presets.h"

namespace {

int32_t RateIndex(uint32_t rate) {
  switch (rate) {
    case 32000:
      return 0;
    case 44100:
      return 1;
    case 48000:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

BassEnhancer::BassEnhancer()
    : presetIndex(1), rateIndex(-1), enabled(1), core(new (std::nothrow) BassEnhancerCore) {
  if (core == nullptr) constructionError = -1;
  // Nothing is loaded before the first format with a supported rate.
  dirtyFlags = -1;
}

int32_t BassEnhancer::SetFormat(const WAVEFORMATEXTENSIBLE* format) {
  if (AudioModule::SetFormat(format) != 0) return -1;
  // A null core has already set constructionError, so the short-circuit keeps this test from
  // dereferencing it.
  if (constructionError != 0 || core->constructionError != 0) {
    status = -1;
    return -1;
  }
  core->SetFormat(format);
  rateIndex = RateIndex(format->Format.nSamplesPerSec);
  dirtyFlags |= FormatChanged;
  return 0;
}

int32_t BassEnhancer::Update() {
  const int32_t flags = dirtyFlags;
  // The request is cleared even if LoadPreset returns early for an unsupported rate; the next
  // accepted SetFormat sets FormatChanged again.
  dirtyFlags = 0;
  if (flags & (FormatChanged | PresetChanged)) LoadPreset();
  return (flags & (FormatChanged | PresetChanged | EnabledChanged)) != 0;
}

void BassEnhancer::LoadPreset() {
  if (constructionError != 0 || rateIndex < 0 || rateIndex >= BassPresetRateCount || presetIndex < 0 ||
      presetIndex >= BassPresetsPerRate || core == nullptr) {
    return;
  }
  // Rows are grouped by rate, eight to a group: 48000 Hz (rateIndex 2) with presetIndex 1 is row 2
  // * 8 + 1 = 17.
  const float* row = BassPresets[rateIndex * BassPresetsPerRate + presetIndex].values;
  if (core->constructionError == 0) {
    BassEnhancerCore::StagedSection& lowPass = core->lowPass;
    lowPass.numerator[0] = row[BassColumnLowPassGain];
    lowPass.denominator[0] = 1.0f;
    // The table holds the pole p, while the filter takes the denominator [1, -p].
    lowPass.denominator[1] = -row[BassColumnLowPassPole];
    lowPass.numeratorLength = 1;
    lowPass.denominatorLength = 2;
    core->dirtyFlags |= BassEnhancerCore::LowPassChanged;
  }
  const float* band1 = row + BassColumnBandPass1;
  const float* band2 = row + BassColumnBandPass2;
  const float* band3 = row + BassColumnBandPass3;
  core->SetBandPass1(band1[0], band1[1], band1[2]);
  core->SetBandPass2(band2[0], band2[1], band2[2]);
  core->SetBandPass3(band3[0], band3[1], band3[2]);
  if (core->constructionError == 0) {
    core->fallRate = row[BassColumnFallRate];
    core->riseRate = row[BassColumnRiseRate];
    core->envelopeWeight = row[BassColumnEnvelopeWeight];
    core->monoGain = row[BassColumnMonoGain];
    core->dirtyFlags |= BassEnhancerCore::EnvelopeChanged;
  }
}

int32_t BassEnhancer::Process(ChannelArray in, ChannelArray out, int32_t n) {
  if (constructionError != 0) return 0;
  Update();
  const bool supported = rateIndex >= 0 && rateIndex < BassPresetRateCount && outputFormat.Format.nChannels == 2;
  // The core returns 0 before writing anything when it fails, so the copy below still finds the
  // input intact, even in place.
  if (supported && enabled && core->Process(in, out, n) == n) return n;
  // Whatever is not enhanced reaches an out-of-place output unchanged.
  CopyThrough(in, out, n);
  return n;
}

int32_t BassEnhancer::UpdateTree() {
  // Update comes first because LoadPreset may set the core flags that the core's own update then
  // consumes.
  int32_t changed = Update();
  if (enabled && core != nullptr) changed += core->UpdateTree();
  return changed;
}
