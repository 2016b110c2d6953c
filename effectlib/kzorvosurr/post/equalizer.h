// Multi-band equaliser for planar float audio of up to eight channels: up to
// 15 peaking bands, a low shelf and a high shelf, each channel with its own
// filter state (EqualizerChannel), in sample-by-sample or zero-phase block
// mode, the sections summed in parallel or run in series.
//
// A BlockModule with 256-frame blocks: Process takes any frame count. Its
// owners switch it off with SetEnabled and then only format it, so in the
// product it keeps its construction settings (preset 0, "Reset": five
// log-spaced bands at 0 dB, shelves off, block mode, parallel) and passes
// audio through unchanged. Enabled with those settings, every channel leaves
// it 1280 samples late and otherwise unchanged.
//
// Settings reach the channels only through Update (run at the start of every
// block), which applies the changes marked in dirtyFlags, and only the
// channels of the input format at that time. SetFormat is the BlockModule's:
// it restarts the queues and refuses 0 or more than 8 channels, but rebuilds
// no channel, so the designs stay at the 44100 Hz they were built for. All
// memory is allocated at construction.
#pragma once

#include <cstdint>
#include <memory>

#include "effectlib/kzorvosurr/modules/module_handle.h"
#include "effectlib/kzorvosurr/modules/planar_block_module.h"
#include "effectlib/kzorvosurr/modules/sample_array.h"
#include "effectlib/kzorvosurr/post/equalizer_channel.h"
#include "effectlib/kzorvosurr/post/equalizer_preset.h"

class Equalizer : public PlanarBlockModule {
 public:
  static constexpr int32_t BlockFrames = 256;

  // dirtyFlags bits, in the order Update acts on them: UpdatePreset first
  // (it requests the band count, both shelf switches, the block mode and the
  // form), then UpdateBandCount (requests UpdateBands), UpdateBlockMode,
  // UpdateCascade, UpdateHighShelfOn (requests UpdateHighShelf),
  // UpdateLowShelfOn (requests UpdateLowShelf), UpdateBands, UpdateLowShelf,
  // UpdateHighShelf. UpdateEnabled asks for nothing.
  static constexpr int32_t UpdateBandCount = 1 << 0;
  static constexpr int32_t UpdateEnabled = 1 << 1;
  static constexpr int32_t UpdateLowShelfOn = 1 << 2;
  static constexpr int32_t UpdateHighShelfOn = 1 << 3;
  static constexpr int32_t UpdateBlockMode = 1 << 4;
  static constexpr int32_t UpdateCascade = 1 << 5;
  static constexpr int32_t UpdateBands = 1 << 6;
  static constexpr int32_t UpdateLowShelf = 1 << 7;
  static constexpr int32_t UpdateHighShelf = 1 << 8;
  static constexpr int32_t UpdatePreset = 1 << 9;

  // Loads preset 0 into every channel and designs it. A failed allocation
  // leaves constructionError at -1: ProcessBlock then refuses every block.
  Equalizer();
  ~Equalizer() override;

  // Returns 1 when it applied a change (UpdateEnabled alone is none) and then
  // also designs channel 0 at once; the others design at their next block.
  int32_t Update() override;
  // One block of 256 frames for every channel of the output format. Enabled,
  // each channel's filtered block is written to out; a channel that could not
  // be built passes its input through. Disabled, in is copied to out (nothing
  // to do in place). Returns 256, or 0 without touching the buffers when the
  // module failed to construct or its block size is not 256.
  int32_t ProcessBlock(ChannelArray in, ChannelArray out) override;

  // Marks UpdateEnabled only when the flag changes.
  void SetEnabled(int32_t flag);

  // Rounds a frequency down to a step that grows with it: 10 for v < 10, then
  // multiples of 5 below 50, 10 below 100, 50 below 500, 100 below 1000, 500
  // below 5000 and 1000 above.
  static int32_t RoundFrequency(int32_t v);

  // The current settings, the presets and preset index: nothing in the
  // product changes them after construction; tests set them, and mark what
  // they changed in dirtyFlags.
  EqualizerPreset settings = {};
  int32_t enabled = 1;        // 0: blocks are copied through
  int32_t channelConfig = 0;  // configuration word the channels were built with
  SampleArray scratch;        // BlockFrames, one channel's filtered block
  std::unique_ptr<EqualizerPreset[]> presets;  // presetCount, entry 0 "Reset"
  int32_t presetCount = 4;
  int32_t presetIndex = 0;
  std::unique_ptr<EqualizerChannel> channels[MaxModuleChannels];  // empty when not made

 private:
  int32_t ConfigurationWord() const;
  void BuildChannels();
  void LayoutBands();
  void LoadPreset(int32_t& flags);
  void ApplyBands();
  void ApplyLowShelf();
  void ApplyHighShelf();
  int32_t AppliedChannels() const;
  template <class Action>
  void ForEachChannel(Action action);
};

using EqualizerHandle = ModuleHandleOf<Equalizer>;

// Makes the handle own a new Equalizer and returns it; null, with the handle
// empty, when the allocation fails.
inline Equalizer* MakeEqualizerHandle(EqualizerHandle& handle) { return MakeModuleHandle(handle); }
