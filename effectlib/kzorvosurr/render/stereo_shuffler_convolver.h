// Filters a stereo signal with a pair of responses, A from each input to the
// output on its own side and B to the output on the other side:
//   left = L*A + R*B,  right = L*B + R*A.
// It convolves the sum M = L + R with (A + B)/2 and the difference S = L - R
// with (A - B)/2, and puts out left = M' + S' and right = M' - S'. Input of
// 6 or 8 channels is folded to stereo first (the module's fold-downs).
//
// Each block of B frames is convolved in one piece by overlap-save: the
// window is the last H samples of the signal (the history) followed by the
// block, H + B = 1024, its 513-bin real spectrum comes from a 512-point
// transform through the module's own transform handle, and the last B
// samples of the circular convolution are the block's output. A filter of L
// taps is therefore exact while L - 1 <= H, and H is fixed per
// configuration:
//
//                      block 768              block 512
//   B, H               768, 256               512, 512
//   channels           2 or 6                 2, 6 or 8
//   filters            stereo filter tables   coefficient-set pairs
//   longest filter     257 taps               513 taps
//   SetFormat          restarts the re-       keeps both
//                      blocking and clears
//                      the history
//   latency on queues  767 frames             511 frames
//
// Shorter filters are zero-padded; a longer one is refused and the filters in
// force stay. Each load empties both histories.
//
// Memory: the split tables, the filter and scratch spectra and the histories
// are made in the constructor, cleared (so a block before the first load is
// silence); afterwards only the transform front's first plan and the
// re-blocking queues are made, by Prepare or else at their first use. A
// transform that cannot be made counts as a failed allocation.
#pragma once

#include <cstdint>
#include <memory>

#include "effectlib/kzorvosurr/modules/fft_handle.h"
#include "effectlib/kzorvosurr/modules/planar_block_module.h"
#include "effectlib/kzorvosurr/modules/sample_array.h"
#include "effectlib/kzorvosurr/modules/split_complex_buffer.h"
#include "effectlib/kzorvosurr/render/real_split_merge.h"

// The two responses of a pair: a same side, b other side.
struct ResponsePair {
  const float* a;
  const float* b;
};

class StereoShufflerConvolver : public PlanarBlockModule {
 public:
  enum class Configuration { Block768, Block512 };

  // A stereo filter table: response A, then response B, 256 taps each.
  static constexpr int32_t TableTaps = 256;

  explicit StereoShufflerConvolver(Configuration configuration);
  ~StereoShufflerConvolver() override;

  // Accepts the configuration's channel counts: the output format is the
  // input's with two channels (block alignment and byte rate to match).
  // Refuses (status -1, result -1) any other count. The block 768
  // configuration first restarts the re-blocking and, for an accepted
  // format, clears the history; the block 512 configuration keeps both.
  // Filters stay.
  int32_t SetFormat(const WAVEFORMATEXTENSIBLE* format) override;
  // 1 when a load happened since the last Update, else 0; clears dirtyFlags.
  int32_t Update() override;
  // One block of B frames; returns 512 (the transform size, in both
  // configurations), or 0 with the buffers untouched when constructionError
  // or status is set. Writes output channels 0 and 1 and leaves the sum and
  // difference (for 6 or 8 channels the fold) in input channels 0 and 1. in
  // may be out.
  int32_t ProcessBlock(ChannelArray in, ChannelArray out) override;

  // Zeroes both histories and the scratch spectra.
  void ClearHistory();
  // Loads table[0 .. 255] as A and table[256 .. 511] as B. 0, or -1 with
  // nothing changed for a null table.
  int32_t LoadFilterTable(const float* table);
  // Loads the first `length` taps of A and B; nothing past them is read.
  // Empties both histories and sets the bit of value 1 of dirtyFlags.
  // Returns 0, or -1 with the filters, histories and flags as they were for
  // a length below 0 or above MaxFilterLength() or a missing response.
  int32_t LoadFilterPair(const ResponsePair& responses, int32_t length);
  // H + 1.
  int32_t MaxFilterLength() const { return historyLength + 1; }

  // After an accepted SetFormat: makes the transform plan and the queues, so
  // that no later load or Process allocates. 0 when both exist, or when the
  // construction failed (the module never renders); -1 when the format was
  // refused or memory is short (a later Prepare tries again).
  int32_t Prepare();

  const Configuration configuration;
  FftHandle fftHandle;
  std::unique_ptr<SplitComplexBuffer> filterStore;  // 5 x M, behind the next three
  SplitComplexBuffer sumFilter;                     // spectrum of (A + B)/2
  SplitComplexBuffer differenceFilter;              // spectrum of (A - B)/2
  SplitComplexBuffer scratch[3];                    // spectra and products, used in turn
  float* sumHistory = nullptr;                      // last H samples of the sum signal
  float* differenceHistory = nullptr;               // last H samples of the difference signal
  int32_t fftSize = 512;                            // N
  int32_t binCount = 513;                           // M = N + 1
  int32_t blockLength;                              // B
  int32_t historyLength;                            // H = 2N - B
  RealSplitMerge realSplit;                         // twiddles W1 and W2 and the packed buffer

 private:
  int32_t LoadFilter(const ResponsePair& responses, int32_t length, float sign,
                     SplitComplexBuffer& filter);

  SampleArray historyStore_;  // 2 x H, behind sumHistory and differenceHistory
};
