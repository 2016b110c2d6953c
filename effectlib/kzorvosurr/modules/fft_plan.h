// One transform size of the transform front: the library's complex plan for
// N = 2^order points and an aligned work block of 2N floats.
//
// Transform runs the library's unscaled forward FFT into the caller's arrays,
// which may overlap the source arrays in any way: in place or apart, as the
// library takes them, it writes there directly; any other overlap goes out of
// place into the work block and is copied from there. The plan and the work
// block are made at the first transform after the order was set (bit 0 of
// dirtyFlags) and kept; afterwards a transform allocates nothing for the sizes
// up to 4096 (larger ones take a per-call work buffer inside the library).
#pragma once

#include <cstdint>
#include <memory>

#include "dsp/dsp.h"
#include "effectlib/kzorvosurr/modules/fft_module.h"

// Owning wrappers of the library's records and blocks.
struct FftPlanRecordDestroyer {
  void operator()(FftPlanRecord* record) const { ComplexFftDestroy(record); }
};
struct AlignedBlockFreer {
  void operator()(float* block) const { AlignedFree(block); }
};

class FftPlan : public FftModule {
 public:
  FftPlan() = default;

  // Bit 0 of dirtyFlags: (re)make the record and the work block for order.
  int32_t Update() override;
  int32_t UpdateTree() override;
  // Transforms size points and returns n. Returns 0 with the destination
  // untouched when the record or the work block could not be made or the
  // library refused the transform.
  int32_t Transform(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm,
                    int32_t n) override;
  // Makes the record and the work block now, when either is missing, so
  // that a transform allocates nothing. 0, or -1 when one cannot be made
  // (the next call tries again).
  int32_t Prepare();

  int32_t order = 0;
  int32_t size = 0;  // 2^order, set together with order
  std::unique_ptr<FftPlanRecord, FftPlanRecordDestroyer> record;
  std::unique_ptr<float, AlignedBlockFreer> workRe;  // 2 * size floats: real parts, then imaginary parts
  float* workIm = nullptr;                            // workRe + size
};
