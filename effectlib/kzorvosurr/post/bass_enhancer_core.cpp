/*
 * Derives a bass signal from the sum of two channels and adds it equally to both. Setters only
 * fill staged sections and mark bits; Update hands the marked sections to the filters, and Process
 * calls it before computing the envelope factors and cutting the call into pieces. Filter
 * histories and envelopeCarry continue across pieces and calls, so audio has to arrive in order.
 * All pieces share the same work buffers, each holding one stage's result for the next stage to
 * read.
 */
#include "effectlib/kzorvosurr/post/bass_enhancer_core.h"

#include <algorithm>
#include <cmath>

#include "effectlib/kzorvosurr/post/state_floor.h"

namespace {

constexpr int32_t kWorkBuffers = 8;
constexpr float kMinus3Db = 0.707945764f;  // 10^(-0.15)

void Apply(IirFilter& filter, const BassEnhancerCore::StagedSection& section) {
  filter.SetCoefficients(section.numerator, section.numeratorLength, section.denominator,
                         section.denominatorLength);
}

}  // namespace

// The zero numerators make a filter that is given one of these initial sections output silence
// until real coefficients are staged.
BassEnhancerCore::BassEnhancerCore()
    : fallRate(100.0f),
      riseRate(10.0f),
      envelopeWeight(kMinus3Db),
      monoGain(kMinus3Db),
      mixGain(0.1f),
      capacity(InitialCapacity),
      envelopeCarry(0.0f),
      lowPass{{0.0f}, {1.0f, 0.0f}, 1, 2},
      bandPass1Section{{0.0f}, {1.0f}, 3, 3},
      bandPass2Section{{0.0f}, {1.0f}, 3, 3},
      bandPass3Section{{0.0f}, {1.0f}, 3, 3} {
  if (!AllocateBuffers(capacity)) constructionError = -1;
}

bool BassEnhancerCore::AllocateBuffers(int32_t length) {
  // One reservation serves all the buffers, so there is a single failure to handle, and the size
  // is computed in 64 bits so that the product cannot overflow an int32_t.
  if (!workBlock_.Reserve(kWorkBuffers * static_cast<int64_t>(length))) return false;
  float** const named[kWorkBuffers] = {&addBuffer, &envelopeBuffer, &bandSum,   &band3,
                                       &band2,     &band1,          &lowPassed, &monoSum};
  // Buffer k starts at k * length: with a length of 512, addBuffer is at 0 and monoSum, the last,
  // at 7 * 512 = 3584.
  for (int32_t k = 0; k < kWorkBuffers; ++k) *named[k] = workBlock_.Data() + static_cast<int64_t>(k) * length;
  return true;
}

int32_t BassEnhancerCore::Update() {
  // One staged section feeds both low-passes, which keeps the two cascaded stages identical.
  if (dirtyFlags & LowPassChanged) {
    Apply(lowPassA, lowPass);
    Apply(lowPassB, lowPass);
  }
  if (dirtyFlags & BandPass1Changed) Apply(bandPass1, bandPass1Section);
  if (dirtyFlags & BandPass2Changed) Apply(bandPass2, bandPass2Section);
  if (dirtyFlags & BandPass3Changed) Apply(bandPass3, bandPass3Section);
  constexpr int32_t kReportedBits = 0x3F;  // bits 0 to 5
  // EnvelopeChanged has no branch above because Process reads the envelope fields afresh on each
  // call; the bit only affects the returned value.
  const int32_t changed = (dirtyFlags & kReportedBits) != 0;
  dirtyFlags = 0;
  return changed;
}

int32_t BassEnhancerCore::Process(ChannelArray in, ChannelArray out, int32_t n) {
  if (constructionError != 0) return 0;
  Update();
  // A filter that cannot take over its coefficients would write nothing, and
  // the output must then stay untouched as well.
  for (IirFilter* filter : {&lowPassA, &lowPassB, &bandPass1, &bandPass2, &bandPass3}) {
    filter->Update();
    if (filter->constructionError != 0) {
      // Recording the filter's failure here makes later calls return at the top, and the enhancer
      // then copies its input through instead.
      constructionError = -1;
      return 0;
    }
  }
  const float fs = static_cast<float>(outputFormat.Format.nSamplesPerSec);
  // The factor is the share of the old envelope kept per sample, so a larger rate settles faster.
  // With the constructor's values at 48000 Hz, riseRate 10 gives exp(-0.208), about 0.812, and
  // fallRate 100 gives exp(-2.083), about 0.125.
  const float rise = std::exp(riseRate * -1000.0f / fs);
  const float fall = std::exp(fallRate * -1000.0f / fs);
  // An envelopeWeight of 1 gives a weight of exactly 1; the constructor's 0.7079 gives about
  // 0.967.
  const float weight = static_cast<float>(std::pow(10.0, (static_cast<double>(envelopeWeight) - 1.0) / 20.0));
  // Every stage carries its state from sample to sample, so pieces of the
  // buffers' length give what one pass over the whole call would.
  for (int32_t offset = 0; offset < n; offset += capacity) {
    // A call of 1200 frames with a capacity of 512 becomes pieces of 512, 512 and 176.
    ProcessPiece(in, out, offset, std::min(capacity, n - offset), rise, fall, weight);
  }
  return n;
}

void BassEnhancerCore::ProcessPiece(ChannelArray in, ChannelArray out, int32_t offset, int32_t n, float rise,
                                    float fall, float weight) {
  const float* const left = in[0] + offset;
  const float* const right = in[1] + offset;

  // Mono sum and the two low-passes.
  for (int32_t i = 0; i < n; ++i) monoSum[i] = (right[i] + left[i]) * monoGain;
  lowPassA.ProcessMono(monoSum, lowPassed, n);
  // The second low-pass works in place, so the three band filters below all read the
  // twice-filtered signal.
  lowPassB.ProcessMono(lowPassed, lowPassed, n);
  bandPass1.ProcessMono(lowPassed, band1, n);
  bandPass2.ProcessMono(lowPassed, band2, n);
  bandPass3.ProcessMono(lowPassed, band3, n);

  // Band sum and its envelope.
  for (int32_t i = 0; i < n; ++i) {
    bandSum[i] = band1[i] + band2[i] + band3[i];
    envelopeBuffer[i] = std::fabs(bandSum[i]);
  }
  float previous = envelopeCarry;
  for (int32_t i = 0; i < n; ++i) {
    // The comparison is with the previous smoothed value, not the previous input, so the factor
    // switches as soon as the magnitude crosses the envelope.
    const float k = envelopeBuffer[i] > previous ? rise : fall;
    envelopeBuffer[i] = SettledState(k * previous + (1.0f - k) * envelopeBuffer[i]);
    previous = envelopeBuffer[i];
  }
  // The next piece or call resumes from this value; without it the envelope would jump at every
  // piece boundary.
  envelopeCarry = previous;

  // Shaping and the mix into both channels.
  float* const outLeft = out[0] + offset;
  float* const outRight = out[1] + offset;
  for (int32_t i = 0; i < n; ++i) {
    // The louder the bands, the less of them is kept: with e = 0.25 a band sum of 0.4 becomes 0.3,
    // and a mixGain of 0.1 then adds 0.03 to each channel.
    const float e = weight * envelopeBuffer[i];
    bandSum[i] = (1.0f - e) * bandSum[i];
    addBuffer[i] = bandSum[i] * mixGain;
    // The mono sum of the whole piece was taken before this loop, so overwriting the input in
    // place does not disturb the bass signal.
    outLeft[i] = left[i] + addBuffer[i];
    outRight[i] = right[i] + addBuffer[i];
  }
}

// The numerator [g, 0, -g] cancels a constant input as well as one alternating at half the sample
// rate. The feedback terms are negated because the denominator form subtracts them, which leaves +
// c1 y1 + c2 y2 in the recursion.
void BassEnhancerCore::StageBandPass(StagedSection& section, int32_t bit, float g, float c1, float c2) {
  if (constructionError != 0) return;
  section.numerator[0] = g;
  section.numerator[1] = 0.0f;
  section.numerator[2] = -g;
  section.denominator[0] = 1.0f;
  section.denominator[1] = -c1;
  section.denominator[2] = -c2;
  section.numeratorLength = 3;
  section.denominatorLength = 3;
  dirtyFlags |= bit;
}

void BassEnhancerCore::SetBandPass1(float g, float c1, float c2) {
  StageBandPass(bandPass1Section, BandPass1Changed, g, c1, c2);
}

void BassEnhancerCore::SetBandPass2(float g, float c1, float c2) {
  StageBandPass(bandPass2Section, BandPass2Changed, g, c1, c2);
}

void BassEnhancerCore::SetBandPass3(float g, float c1, float c2) {
  StageBandPass(bandPass3Section, BandPass3Changed, g, c1, c2);
}
