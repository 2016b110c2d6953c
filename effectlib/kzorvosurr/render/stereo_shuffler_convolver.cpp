/*
 * Convolves stereo blocks in the sum and difference domain, with one spectrum multiplication per
 * path. The constructor makes the stores and cuts them into views; the load methods turn taps into
 * the two filter spectra; ProcessBlock joins each block to its history, filters it and recombines
 * the paths. A failed allocation or transform sets constructionError, after which loading and
 * rendering are both refused.
 */
#include "effectlib/kzorvosurr/render/stereo_shuffler_convolver.h"

#include <algorithm>
#include <cstring>

#include "effectlib/kzorvosurr/modules/float_lanes.h"
#include "effectlib/kzorvosurr/modules/split_complex_kernels.h"
#include "effectlib/kzorvosurr/render/format_steps.h"

namespace {

constexpr int32_t kFftSize = 512;
constexpr int32_t kWindow = 2 * kFftSize;

int32_t BlockOf(StereoShufflerConvolver::Configuration configuration) {
  return configuration == StereoShufflerConvolver::Configuration::Block768 ? 768 : 512;
}

}  // namespace

StereoShufflerConvolver::StereoShufflerConvolver(Configuration c)
    : configuration(c), blockLength(BlockOf(c)), historyLength(kWindow - BlockOf(c)) {
  SetBlockSize(blockLength);
  const int32_t m = binCount;
  // Five spectra share one store: two filters, then three scratch buffers, 5 * 513 = 2565 values.
  filterStore = MakeSplitComplexStore(5 * m);
  // On failure the history pointers stay null, which ClearHistory checks for.
  if (!fftHandle.Holds() || !historyStore_.ReserveCleared(2 * int64_t{historyLength}) ||
      filterStore == nullptr || realSplit.Create(fftSize) != 0) {
    constructionError = -1;
    return;
  }
  sumHistory = historyStore_.Data();
  differenceHistory = sumHistory + historyLength;
  filterStore->GetView(sumFilter, 0, m);
  filterStore->GetView(differenceFilter, m, m);
  for (int32_t i = 0; i < 3; ++i) filterStore->GetView(scratch[i], (2 + i) * m, m);
  // Nothing loaded yet convolves with zeros.
  ClearSplitComplex(*filterStore);
}

StereoShufflerConvolver::~StereoShufflerConvolver() = default;

int32_t StereoShufflerConvolver::SetFormat(const WAVEFORMATEXTENSIBLE* format) {
  const bool restarts = configuration == Configuration::Block768;
  if (restarts) queuesActive = 0;
  const int32_t result = restarts ? TakeStereoOutputFormat(*this, format, {2, 6})
                                  : TakeStereoOutputFormat(*this, format, {2, 6, 8});
  if (result == 0 && restarts) ClearHistory();
  return result;
}

// Passes false because loads happen in LoadFilterPair, which reports them through the bit of value
// 1.
int32_t StereoShufflerConvolver::Update() {
  return FinishLoadUpdate(dirtyFlags, false);
}

int32_t StereoShufflerConvolver::Prepare() {
  if (constructionError != 0) return 0;
  if (status != 0 || fftHandle.PreparePlan(fftSize) != 0) return -1;
  return ReserveQueues() ? 0 : -1;
}

void StereoShufflerConvolver::ClearHistory() {
  if (sumHistory == nullptr) return;
  // Both histories lie back to back in one store, so a single fill clears them: 2 * 256 = 512
  // floats for block 768.
  std::fill(sumHistory, sumHistory + 2 * historyLength, 0.0f);
  for (SplitComplexBuffer& s : scratch) ClearSplitComplex(s);
}

// ---- loading ----------------------------------------------------------------

int32_t StereoShufflerConvolver::LoadFilterTable(const float* table) {
  if (table == nullptr) return -1;
  return LoadFilterPair({table, table + TableTaps}, TableTaps);
}

int32_t StereoShufflerConvolver::LoadFilterPair(const ResponsePair& responses, int32_t length) {
  // All checks come before the first write, so a refused call changes nothing. Length 0 is
  // accepted even with null responses.
  if (constructionError != 0 || length < 0 || length > MaxFilterLength() ||
      (length > 0 && (responses.a == nullptr || responses.b == nullptr))) {
    return -1;
  }
  std::fill(sumHistory, sumHistory + 2 * historyLength, 0.0f);
  // A failure here can leave one filter new and the other old, with the histories already emptied,
  // so the module is disabled rather than run on a mixed pair.
  if (LoadFilter(responses, length, 1.0f, sumFilter) != 0 ||
      LoadFilter(responses, length, -1.0f, differenceFilter) != 0) {
    constructionError = -1;
    return -1;
  }
  dirtyFlags |= 1;
  return 0;
}

// (A + sign B)/2 in the first taps of a zero-padded window, so that its
// product with a window spectrum is a linear convolution over the window's
// last B samples.
int32_t StereoShufflerConvolver::LoadFilter(const ResponsePair& responses, int32_t length, float sign,
                                            SplitComplexBuffer& filter) {
  float taps[kWindow];
  // An odd length gains one zero tap, so Split gets an even count: 257 becomes 258.
  const int32_t padded = length + (length % 2);
  for (int32_t t = 0; t < padded; ++t) {
    // The test on t keeps the padding tap from reading past the responses. The half makes the
    // final butterfly come out unscaled: A = 0.8 and B = 0.2 give 0.5 for the sum and 0.3 for the
    // difference, and an impulse on the left alone then yields 0.5 + 0.3 = 0.8 left and 0.5 - 0.3
    // = 0.2 right.
    taps[t] = t < length ? (responses.a[t] + sign * responses.b[t]) * 0.5f : 0.0f;
  }
  return realSplit.Split(fftHandle, taps, padded, nullptr, 0, filter);
}

// ---- processing -------------------------------------------------------------

int32_t StereoShufflerConvolver::ProcessBlock(ChannelArray in, ChannelArray out) {
  if (constructionError != 0 || status != 0) return 0;
  Update();
  const int32_t b = blockLength, h = historyLength, m = binCount;
  const int32_t channels = inputFormat.Format.nChannels;
  if (channels == 6) FoldSixToTwoInPlace(in, b);
  if (channels == 8) FoldEightToTwoInPlace(in, b);

  // Works in place: from here in[0] holds L + R and in[1] holds L - R, the signals the histories
  // are kept in.
  SumAndDifference(in[0], in[1], b);

  // Spectra of the windows [history | block].
  bool transformed = realSplit.Split(fftHandle, sumHistory, h, in[0], b, scratch[0]) == 0 &&
                     realSplit.Split(fftHandle, differenceHistory, h, in[1], b, scratch[1]) == 0;
  // Saves the end of the block for the next window, from sample 512 on for block 768 and the whole
  // block for block 512. It must follow the Split calls, which still need the old history, and
  // precede Merge, which overwrites the input when in is out.
  std::memcpy(sumHistory, in[0] + (b - h), sizeof(float) * static_cast<size_t>(h));
  std::memcpy(differenceHistory, in[1] + (b - h), sizeof(float) * static_cast<size_t>(h));

  // Filter, and back: the window's last B samples are M' and S'.
  ComplexMul(scratch[2], differenceFilter, scratch[1], m);
  // Reuses the buffer of the difference spectrum, so the difference product has to be taken first.
  ComplexMul(scratch[1], sumFilter, scratch[0], m);
  // Merge is skipped once a forward transform has failed, leaving that output unwritten.
  transformed = transformed && realSplit.Merge(fftHandle, scratch[1], h, b, out[0]) == 0 &&
                realSplit.Merge(fftHandle, scratch[2], h, b, out[1]) == 0;
  if (!transformed) {
    constructionError = -1;
    return 0;
  }

  // Turns M' and S' into left and right in place.
  SumAndDifference(out[0], out[1], b);
  return fftSize;
}
