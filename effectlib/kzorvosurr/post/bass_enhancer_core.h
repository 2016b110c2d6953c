// The signal path of the bass enhancer, on channels 0 and 1: the two channels
// are summed, low-passed twice by one one-pole section, split into three
// resonant bands, summed again, shaped by one minus a fast envelope of the
// band sum, scaled by mixGain and added to both channels. Coefficients are
// staged by the owner (the bass enhancer's LoadPreset) and handed to the
// filters by Update. The eight work buffers of `capacity` samples are
// allocated at construction and a longer call is worked through in pieces of
// that length, so processing allocates nothing; a failed allocation sets
// constructionError, after which Process returns 0 and writes nothing.
#pragma once

#include <cstdint>

#include "effectlib/kzorvosurr/modules/planar_module.h"
#include "effectlib/kzorvosurr/modules/sample_array.h"
#include "effectlib/kzorvosurr/post/iir_filter.h"

class BassEnhancerCore : public PlanarModule {
 public:
  // dirtyFlags bits: staged coefficients waiting for their filters, and new
  // envelope parameters.
  static constexpr int32_t LowPassChanged = 1 << 0;
  static constexpr int32_t BandPass1Changed = 1 << 1;
  static constexpr int32_t BandPass2Changed = 1 << 2;
  static constexpr int32_t BandPass3Changed = 1 << 3;
  static constexpr int32_t EnvelopeChanged = 1 << 5;

  static constexpr int32_t InitialCapacity = 512;

  // Coefficients waiting for SetCoefficients of a filter.
  struct StagedSection {
    float numerator[3];
    float denominator[3];
    int32_t numeratorLength;
    int32_t denominatorLength;
  };

  BassEnhancerCore();

  // Hands the staged sets marked in dirtyFlags to their filters (each then
  // restarts from a cleared history); 1 when any of bits 0 to 5 was set.
  int32_t Update() override;
  // n frames of channels 0 and 1; out may be in. The rate of outputFormat
  // sets the envelope's factors.
  int32_t Process(ChannelArray in, ChannelArray out, int32_t n) override;

  // Stage band-pass n as y = g (x - x2) + c1 y1 + c2 y2; nothing after a
  // construction error.
  virtual void SetBandPass1(float g, float c1, float c2);
  virtual void SetBandPass2(float g, float c1, float c2);
  virtual void SetBandPass3(float g, float c1, float c2);

  float fallRate;
  float riseRate;
  float envelopeWeight;
  float monoGain;
  IirFilter lowPassA;
  IirFilter bandPass1;
  IirFilter bandPass2;
  IirFilter bandPass3;
  IirFilter lowPassB;  // the coefficients of lowPassA
  float mixGain;
  int32_t capacity;  // length of each work buffer: the longest piece of a call
  float envelopeCarry;
  float* addBuffer = nullptr;
  float* envelopeBuffer = nullptr;
  float* bandSum = nullptr;
  float* band3 = nullptr;
  float* band2 = nullptr;
  float* band1 = nullptr;
  float* lowPassed = nullptr;
  float* monoSum = nullptr;
  StagedSection lowPass;  // numerator [b0], denominator [1, -p]
  StagedSection bandPass1Section;
  StagedSection bandPass2Section;
  StagedSection bandPass3Section;

 private:
  void StageBandPass(StagedSection& section, int32_t bit, float g, float c1, float c2);
  bool AllocateBuffers(int32_t length);
  // One piece of a call, of at most capacity frames.
  void ProcessPiece(ChannelArray in, ChannelArray out, int32_t offset, int32_t n, float rise, float fall,
                    float weight);
  SampleArray workBlock_;  // the eight buffers, one after another
};
