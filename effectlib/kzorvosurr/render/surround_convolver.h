// The convolution engine of the virtual-surround renderer: 2, 6 or 8 planar
// channels in, two out, in blocks of 512 frames (any call length through the
// re-blocking base; 511 frames of latency once its queues are in use).
//
// Each block is folded into up to five signals, convolved with five head
// filters of 1024 taps, and the three sum-type signals together with a
// two-channel tail of 3072 taps that continues the heads from tap 1024:
//
//   signal                    head filter        path        tail
//   0 front sum               F0 = (h0 + h1)/2   sum         yes
//   1 front difference        F1 = (h0 - h1)/2   difference  no
//   2 centre                  F2 = h2            sum         yes
//   3 surround sum            F3 = (h3 + h4)/2   sum         yes
//   4 surround difference     F4 = (h3 - h4)/2   difference  no
//
// left = sum path + difference path + left tail, right = sum path -
// difference path + right tail, both tails fed by the same unscaled sum of
// signals 0, 2 and 3. The fold (surround_fold.h) has the gain 2.2 for
// stereo and 1.5554 for 5.1 and 7.1; the low-frequency channel joins the
// front sum, and 7.1 mixes its rear channels into the surround pair first.
//
// Uniformly partitioned overlap-save: 512-tap partitions, windows of the
// previous and the current block, 513-bin real spectra from 512-point
// transforms through the module's own transform handle. The block's output
// lands in channels 0 and 1; the input channels are overwritten with the
// folded signals (channels 3, 6 and 7 keep their values).
//
// Memory: the split tables with the packed transform buffer and the
// previous-block store are made at the first accepted SetFormat (or load).
// Prepare makes the rest a block can need: the spectrum stores, the
// transform plan and the re-blocking queues; without it the stores come at
// the first LoadFilters and the plan and queues at their first use. Later
// loads and the blocks allocate nothing. Before the first load no block is
// processed (ProcessBlock returns 0). A transform that cannot be made counts
// as a failed allocation.
#pragma once

#include <cstdint>
#include <memory>

#include "effectlib/kzorvosurr/modules/fft_handle.h"
#include "effectlib/kzorvosurr/modules/planar_block_module.h"
#include "effectlib/kzorvosurr/modules/sample_array.h"
#include "effectlib/kzorvosurr/modules/split_complex_buffer.h"
#include "effectlib/kzorvosurr/render/real_split_merge.h"

// h0 .. h4 of one head set, 1024 samples each: front pair same side, front
// pair other side, centre, surround pair same side, surround pair other side.
struct HeadResponses {
  const float* response[5];
};

// Left and right tail responses; the first 3072 samples of each are read.
struct TailResponses {
  const float* response[2];
};

class SurroundConvolver : public PlanarBlockModule {
 public:
  static constexpr int32_t SignalCount = 5;
  static constexpr int32_t HeadLength = 1024;
  static constexpr int32_t TailLength = 3072;
  static constexpr int32_t DeclickLength = 128;

  SurroundConvolver();
  ~SurroundConvolver() override;

  // Sample t of head filter F_signal of the table above.
  static float HeadTap(const HeadResponses& heads, int32_t signal, int32_t t);

  // Accepts 2, 6 or 8 channels: the output format is the input's with two
  // channels (block alignment and byte rate to match) and the split tables
  // are made. Refuses (status -1, result -1) any other count, a module whose
  // constructionError is set, and tables that cannot be made. Restarts the
  // re-blocking and the prediction (the de-click of the next load starts
  // from silence); filters and delay lines stay.
  int32_t SetFormat(const WAVEFORMATEXTENSIBLE* format) override;
  // 1 when a load happened since the last Update, else 0; clears dirtyFlags.
  int32_t Update() override;
  // One block of 512 frames; returns 512, or 0 with the buffers untouched
  // when constructionError or status is set, nothing is loaded yet, or the
  // input has another channel count than 2, 6 or 8. in may be out.
  int32_t ProcessBlock(ChannelArray in, ChannelArray out) override;

  // Loads the five head responses and the tail pair, empties every delay
  // line, restarts both rings and (at every load but the first) arms the
  // de-click of the next block, which moves it from the last block's linear
  // prediction (a non-finite jump counts as none). The lengths are not
  // used: heads are always 1024 samples, tails 3072. A failed allocation
  // sets constructionError (or, for the split tables, status) and the load
  // stops.
  void LoadFilters(const HeadResponses& heads, int32_t headLength, const TailResponses& tails,
                   int32_t tailLength);

  // After an accepted SetFormat: makes the spectrum stores (when no load has
  // made them), the 512-point transform plan and the queues, so that no
  // later load or Process allocates. 0 when all exist, or when the module
  // can never render (a failed allocation of its own construction or of an
  // earlier load, which this format cannot mend); -1 when the format was
  // refused or memory is short, with nothing lost: a later Prepare goes on
  // where this one stopped.
  int32_t Prepare();
  // The module renders nothing for life: a store or transform it could not
  // make, or no transform cache.
  bool Disabled() const { return constructionError != 0 || !fftHandle.Holds(); }

  // Steps of a load and of a block; public so that tests can drive them.
  int32_t CreateTwiddles();
  int32_t AllocatePartitions(int32_t headLength, int32_t tailLength);
  void ReleasePartitions();
  int32_t TransformAndAccumulate(const float* samples, int32_t signal, int32_t accumulatorIndex);
  int32_t AccumulateTail();

  FftHandle fftHandle;
  int32_t headPartitionCount = 0;  // P1
  int32_t tailPartitionCount = 0;  // P2
  int32_t fftSize = 512;           // N, also the block and partition length
  int32_t binCount = 513;          // M = N + 1
  int32_t headRingIndex = 0;       // 0 .. P1 - 2
  int32_t tailRingIndex = 0;       // 0 .. P2 - 1
  std::unique_ptr<SplitComplexBuffer> headHistoryStore;  // 5 x (P1 - 1) x M, when P1 > 1
  std::unique_ptr<SplitComplexBuffer> tailHistoryStore;  // P2 x M
  SplitComplexBuffer headHistory[SignalCount];  // per signal, P1 - 1 spectra of earlier blocks
  SplitComplexBuffer tailHistory;               // P2 spectra of the tail input
  std::unique_ptr<SplitComplexBuffer> workStore;  // 4 x M, behind the next three
  SplitComplexBuffer signalSpectrum;              // spectrum of the signal at hand
  SplitComplexBuffer accumulator[2];              // sum, difference; then left, right
  SplitComplexBuffer tailInput;                   // this block's contribution to the tail
  std::unique_ptr<SplitComplexBuffer> headFilterStore;  // 5 x P1 x M
  std::unique_ptr<SplitComplexBuffer> tailFilterStore;  // 2 x P2 x M
  SplitComplexBuffer headFilter[SignalCount];  // F0 .. F4, P1 partitions each
  SplitComplexBuffer tailFilter[2];            // left, right, P2 partitions each
  float* previousBlock[SignalCount] = {};      // last N samples of each signal
  int32_t loadedHeadLength = 0;
  int32_t loadedTailLength = 0;
  RealSplitMerge realSplit;  // twiddles W1 and W2 and the packed transform buffer
  int32_t declickPending = 0;
  float predictedSample[MaxModuleChannels] = {};  // per output channel, 2 x last - second-to-last

 private:
  void ReleaseTwiddles();
  // The five stores and their views, all or none: -1 with none made when
  // memory is short.
  int32_t MakeStores();
  void ReleaseStores();
  bool StoresMade() const { return tailFilterStore != nullptr; }
  // No de-click at the next block, from no prediction.
  void DisarmDeclick();
  int32_t LoadPartition(const float* taps, SplitComplexBuffer& filter, int32_t partition);
  void Declick(ChannelArray out);

  SampleArray previousBlockStore_;  // 5 x N, behind previousBlock
};
