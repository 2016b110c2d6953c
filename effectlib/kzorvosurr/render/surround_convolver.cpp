#include "effectlib/kzorvosurr/render/surround_convolver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "effectlib/kzorvosurr/modules/float_lanes.h"
#include "effectlib/kzorvosurr/modules/split_complex_kernels.h"
#include "effectlib/kzorvosurr/render/format_steps.h"
#include "effectlib/kzorvosurr/render/surround_fold.h"

namespace {

constexpr int32_t kBlock = 512;

// Accumulator that each signal's head path feeds: 0 sum, 1 difference.
constexpr int32_t kSumPath = 0;

bool AcceptedChannels(int32_t channels) { return channels == 2 || channels == 6 || channels == 8; }

constexpr int32_t PartitionsOf(int32_t taps, int32_t size) { return taps / size + (taps % size != 0 ? 1 : 0); }

// Slot `index` of `count` values of a ring or partition store, as a view.
SplitComplexBuffer Slot(const SplitComplexBuffer& source, int32_t index, int32_t count) {
  SplitComplexBuffer view;
  source.GetView(view, index * count, count);
  return view;
}

void CopySpectrum(SplitComplexBuffer& d, const SplitComplexBuffer& x, int32_t n) {
  std::memcpy(d.re, x.re, sizeof(float) * static_cast<size_t>(n));
  std::memcpy(d.im, x.im, sizeof(float) * static_cast<size_t>(n));
}

void AddSpectrum(SplitComplexBuffer& d, const SplitComplexBuffer& x, int32_t n) {
  float* const dRe = d.re;
  float* const dIm = d.im;
  const float* const xRe = x.re;
  const float* const xIm = x.im;
  ForEachElement(n, [=]<typename T>(int32_t i) {
    Store(dRe + i, Load<T>(dRe + i) + Load<T>(xRe + i));
    Store(dIm + i, Load<T>(dIm + i) + Load<T>(xIm + i));
  });
}

// The most partitions of a filter: the tail's.
constexpr int32_t kMostPartitions = PartitionsOf(SurroundConvolver::TailLength, kBlock);
static_assert(PartitionsOf(SurroundConvolver::HeadLength, kBlock) <= kMostPartitions);

// sum += partition k of filter x the spectrum it meets, for k = 0 .. count-1,
// in that order and in one call: partition 0 meets `newest` when given, and
// the others the ring's slots from `slot` on, wrapping after `slots`.
void AccumulatePartitions(SplitComplexBuffer& sum, const SplitComplexBuffer& filter,
                          const SplitComplexBuffer* newest, const SplitComplexBuffer& ring,
                          int32_t slot, int32_t slots, int32_t count, int32_t m) {
  ComplexTerm terms[kMostPartitions];
  const int32_t used = std::min(count, kMostPartitions);
  for (int32_t k = 0; k < used; ++k) {
    const int32_t partition = k * m;
    if (k == 0 && newest != nullptr) {
      terms[k] = {filter.re + partition, filter.im + partition, newest->re, newest->im};
      continue;
    }
    const int32_t spectrum = slot * m;
    terms[k] = {filter.re + partition, filter.im + partition, ring.re + spectrum, ring.im + spectrum};
    slot = slot + 1 == slots ? 0 : slot + 1;
  }
  ComplexMacTerms(sum, terms, used, m);
}

}  // namespace

float SurroundConvolver::HeadTap(const HeadResponses& heads, int32_t signal, int32_t t) {
  const float* const* r = heads.response;
  switch (signal) {
    case 0: return (r[0][t] + r[1][t]) * 0.5f;
    case 1: return (r[0][t] - r[1][t]) * 0.5f;
    case 2: return r[2][t];
    case 3: return (r[3][t] + r[4][t]) * 0.5f;
    default: return (r[3][t] - r[4][t]) * 0.5f;
  }
}

SurroundConvolver::SurroundConvolver() { SetBlockSize(kBlock); }

SurroundConvolver::~SurroundConvolver() {
  ReleaseTwiddles();
  ReleasePartitions();
}

int32_t SurroundConvolver::SetFormat(const WAVEFORMATEXTENSIBLE* format) {
  queuesActive = 0;
  // A new format starts a new stream: the de-click of the load that
  // follows must not continue what was rendered before it.
  std::fill(predictedSample, predictedSample + MaxModuleChannels, 0.0f);
  if (TakeStereoOutputFormat(*this, format, {2, 6, 8}) != 0) return -1;
  if (constructionError != 0) {
    status = -1;
    return -1;
  }
  CreateTwiddles();
  return status;
}

int32_t SurroundConvolver::Update() {
  return FinishLoadUpdate(dirtyFlags, false);
}

// ---- twiddles and stores --------------------------------------------------

int32_t SurroundConvolver::CreateTwiddles() {
  if (realSplit.Created() && !previousBlockStore_.Empty()) return 0;
  // A part left from an earlier failure is made again with the rest.
  ReleaseTwiddles();
  if (realSplit.Create(fftSize) != 0 || !previousBlockStore_.Reserve(int64_t{SignalCount} * fftSize)) {
    ReleaseTwiddles();
    status = -1;
    return -1;
  }
  for (int32_t i = 0; i < SignalCount; ++i) previousBlock[i] = previousBlockStore_.Data() + i * fftSize;
  return 0;
}

void SurroundConvolver::ReleaseTwiddles() {
  realSplit = RealSplitMerge();
  previousBlockStore_.Release();
  std::fill(previousBlock, previousBlock + SignalCount, nullptr);
}

int32_t SurroundConvolver::AllocatePartitions(int32_t, int32_t) {
  const int32_t twiddles = CreateTwiddles();
  ReleasePartitions();
  if (twiddles != 0 || constructionError != 0) return -1;
  if (MakeStores() != 0) constructionError = -1;
  return constructionError;
}

int32_t SurroundConvolver::Prepare() {
  if (Disabled()) return 0;
  if (status != 0) return -1;
  if (!StoresMade() && MakeStores() != 0) return -1;
  if (fftHandle.PreparePlan(fftSize) != 0) return -1;
  return ReserveQueues() ? 0 : -1;
}

int32_t SurroundConvolver::MakeStores() {
  ReleaseStores();
  auto failed = [this] {
    ReleaseStores();
    return -1;
  };
  const int32_t m = binCount;
  headPartitionCount = PartitionsOf(HeadLength, fftSize);
  tailPartitionCount = PartitionsOf(TailLength, fftSize);
  const int32_t p1 = headPartitionCount, p2 = tailPartitionCount;

  if (p1 > 1) {
    headHistoryStore = MakeSplitComplexStore(SignalCount * (p1 - 1) * m);
    if (headHistoryStore == nullptr) return failed();
    for (int32_t i = 0; i < SignalCount; ++i) {
      headHistoryStore->GetView(headHistory[i], i * (p1 - 1) * m, (p1 - 1) * m);
    }
  }
  tailHistoryStore = MakeSplitComplexStore(p2 * m);
  if (tailHistoryStore == nullptr) return failed();
  tailHistoryStore->GetView(tailHistory, 0, p2 * m);

  workStore = MakeSplitComplexStore(4 * m);
  if (workStore == nullptr) return failed();
  workStore->GetView(signalSpectrum, 0, m);
  workStore->GetView(accumulator[0], m, m);
  workStore->GetView(accumulator[1], 2 * m, m);
  workStore->GetView(tailInput, 3 * m, m);

  headFilterStore = MakeSplitComplexStore(SignalCount * p1 * m);
  tailFilterStore = MakeSplitComplexStore(2 * p2 * m);
  if (headFilterStore == nullptr || tailFilterStore == nullptr) return failed();
  for (int32_t i = 0; i < SignalCount; ++i) headFilterStore->GetView(headFilter[i], i * p1 * m, p1 * m);
  for (int32_t l = 0; l < 2; ++l) tailFilterStore->GetView(tailFilter[l], l * p2 * m, p2 * m);
  return 0;
}

void SurroundConvolver::ReleasePartitions() {
  ReleaseStores();
  DisarmDeclick();
}

void SurroundConvolver::ReleaseStores() {
  headHistoryStore.reset();
  tailHistoryStore.reset();
  workStore.reset();
  headFilterStore.reset();
  tailFilterStore.reset();
}

void SurroundConvolver::DisarmDeclick() {
  declickPending = 0;
  std::fill(predictedSample, predictedSample + MaxModuleChannels, 0.0f);
}

// ---- loading ----------------------------------------------------------------

void SurroundConvolver::LoadFilters(const HeadResponses& heads, int32_t headLength,
                                    const TailResponses& tails, int32_t tailLength) {
  declickPending = 1;
  // The first load continues no earlier output, and makes the stores unless
  // Prepare has.
  if (loadedHeadLength != HeadLength || loadedTailLength != TailLength) {
    DisarmDeclick();
    if (!StoresMade()) AllocatePartitions(headLength, tailLength);
    if (!StoresMade() || constructionError != 0) return;
  }

  ClearSplitComplex(*tailHistoryStore);
  if (headPartitionCount > 1) ClearSplitComplex(*headHistoryStore);
  std::fill(previousBlock[0], previousBlock[0] + SignalCount * fftSize, 0.0f);

  float taps[kBlock];
  int32_t failed = 0;
  for (int32_t k = 0; k < headPartitionCount; ++k) {
    for (int32_t i = 0; i < SignalCount; ++i) {
      for (int32_t t = 0; t < fftSize; ++t) taps[t] = HeadTap(heads, i, k * fftSize + t);
      failed |= LoadPartition(taps, headFilter[i], k);
    }
  }
  for (int32_t k = 0; k < tailPartitionCount; ++k) {
    for (int32_t l = 0; l < 2; ++l) failed |= LoadPartition(tails.response[l] + k * fftSize, tailFilter[l], k);
  }
  if (failed != 0) {
    constructionError = -1;
    return;
  }

  dirtyFlags |= 1;
  loadedHeadLength = HeadLength;
  loadedTailLength = TailLength;
  headRingIndex = 0;
  tailRingIndex = 0;
}

// One partition of N taps in the first half of a zero-padded 2N-sample
// window, so that its product with a window spectrum is a linear
// convolution in the window's second half.
int32_t SurroundConvolver::LoadPartition(const float* taps, SplitComplexBuffer& filter,
                                         int32_t partition) {
  SplitComplexBuffer destination = Slot(filter, partition, binCount);
  return realSplit.Split(fftHandle, taps, fftSize, nullptr, 0, destination);
}

// ---- processing -------------------------------------------------------------

int32_t SurroundConvolver::ProcessBlock(ChannelArray in, ChannelArray out) {
  if (constructionError != 0 || status != 0) return 0;
  // Nothing to convolve with before the first load: the stores do not exist.
  if (loadedHeadLength == 0) return 0;
  Update();
  const int32_t channels = inputFormat.Format.nChannels;
  if (!AcceptedChannels(channels)) return 0;
  ClearSplitComplex(accumulator[0]);
  ClearSplitComplex(accumulator[1]);
  ClearSplitComplex(tailInput);

  FoldSurroundChannels(in, in, channels, fftSize);

  bool transformed = TransformAndAccumulate(in[0], 0, 0) == fftSize;
  transformed &= TransformAndAccumulate(in[1], 1, 1) == fftSize;
  if (channels > 2) {
    transformed &= TransformAndAccumulate(in[2], 2, 0) == fftSize;
    transformed &= TransformAndAccumulate(in[4], 3, 0) == fftSize;
    transformed &= TransformAndAccumulate(in[5], 4, 1) == fftSize;
  }
  if (--headRingIndex < 0) headRingIndex = headPartitionCount - 2;

  // Butterfly: sum and difference paths to left and right.
  SumAndDifference(accumulator[0].re, accumulator[1].re, binCount);
  SumAndDifference(accumulator[0].im, accumulator[1].im, binCount);

  AccumulateTail();

  // Back to the time domain; the window's second half is the block's output.
  const bool merged = realSplit.Merge(fftHandle, accumulator[0], fftSize, fftSize, out[0]) == 0 &&
                      realSplit.Merge(fftHandle, accumulator[1], fftSize, fftSize, out[1]) == 0;
  if (!transformed || !merged) {
    constructionError = -1;
    return 0;
  }

  if (declickPending == 1) {
    Declick(out);
    declickPending = 0;
  }
  const int32_t outputs = std::min<int32_t>(outputFormat.Format.nChannels, MaxModuleChannels);
  for (int32_t c = 0; c < outputs; ++c) {
    predictedSample[c] = 2.0f * out[c][fftSize - 1] - out[c][fftSize - 2];
  }
  return fftSize;
}

int32_t SurroundConvolver::TransformAndAccumulate(const float* samples, int32_t signal,
                                                  int32_t accumulatorIndex) {
  const int32_t n = fftSize, m = binCount, p1 = headPartitionCount;
  SplitComplexBuffer& sum = accumulator[accumulatorIndex];

  const bool split = realSplit.Split(fftHandle, previousBlock[signal], n, samples, n, signalSpectrum) == 0;
  std::memcpy(previousBlock[signal], samples, sizeof(float) * static_cast<size_t>(n));

  // Partition k meets the spectrum of k blocks ago.
  AccumulatePartitions(sum, headFilter[signal], &signalSpectrum, headHistory[signal], headRingIndex, p1 - 1, p1, m);

  // The oldest slot leaves the head ring for the tail before this block's
  // spectrum takes its place.
  if (p1 > 1) {
    const int32_t s = headRingIndex - 1 < 0 ? p1 - 2 : headRingIndex - 1;
    SplitComplexBuffer slot = Slot(headHistory[signal], s, m);
    if (accumulatorIndex == kSumPath) AddSpectrum(tailInput, slot, m);
    CopySpectrum(slot, signalSpectrum, m);
  } else if (accumulatorIndex == kSumPath) {
    AddSpectrum(tailInput, signalSpectrum, m);
  }
  return split ? n : 0;
}

// The tail input of a block reaches tail partition k after k + 1 more blocks:
// tail partition k meets the sum path of P1 + k blocks ago, so the tail
// continues the heads with no gap and no overlap.
int32_t SurroundConvolver::AccumulateTail() {
  const int32_t m = binCount, p2 = tailPartitionCount;
  for (int32_t l = 0; l < 2; ++l) {
    AccumulatePartitions(accumulator[l], tailFilter[l], nullptr, tailHistory, tailRingIndex, p2, p2, m);
  }
  if (--tailRingIndex < 0) tailRingIndex = p2 - 1;
  SplitComplexBuffer slot = Slot(tailHistory, tailRingIndex, m);
  CopySpectrum(slot, tailInput, m);
  return fftSize;
}

// After a reload the new block starts from the old stream's linear
// continuation and hands over to its own samples within the window. A jump
// that is not finite (the old stream ended on a NaN or an overflow) is no
// continuation: the block is left as it is rather than spread over.
void SurroundConvolver::Declick(ChannelArray out) {
  const int32_t count = std::min(fftSize, DeclickLength);
  for (int32_t c = 0; c < 2; ++c) {
    const float jump = predictedSample[c] - out[c][0];
    if (!std::isfinite(jump)) continue;
    for (int32_t i = 0; i < count; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(count);
      out[c][i] = out[c][i] + (1.0f - t) * jump;
    }
  }
}
