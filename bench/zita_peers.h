// zita-convolver (benchmark-only) set up in the two ways the benchmarks
// compare the surround convolver with, as engines of the buffer benchmarks
// (buffer_bench.h), loaded with the built-in tables the effect object starts
// with:
//
//   SameWorkZita      the convolver's own matrix, so that both engines do
//                     the same work: the convolver's channel fold, the
//                     folded signals (five; two for stereo) each through its
//                     1024-tap head filter into a sum or a difference
//                     output, one tail input (the sum of the sum-path
//                     signals) through the two 3072-tap tails at offset
//                     1024 into two more outputs, and the final mix
//                     left = sum + difference + left tail, right = sum -
//                     difference + right tail, the fold and the mix in the
//                     timed call. For stereo the tail input is signal 0
//                     itself, so its input carries the tails too: the
//                     convolver does not transform it twice either. 22
//                     partition products per buffer (16 for stereo), 6
//                     forward and 4 inverse transforms (2 and 4), against
//                     the convolver's 5 and 2 (2 and 2).
//   EveryChannelZita  every input channel through its own 4096-tap response
//                     to each output (the fold gains, head filters and
//                     delayed tails the convolver applies to it): C x 2
//                     filters, 16 C partition products, C forward and 2
//                     inverse transforms; what a general engine does without
//                     the convolver's folding.
//
// Both run with zita's SIMD option (OPT_VECTOR_MODE) and OPT_FFTW_MEASURE,
// and one partition size of 512 (quantum, smallest and largest partition),
// so that all the work runs in the calling thread: an engine that starts a
// thread reports an error.
#pragma once

#include <zita-convolver.h>

#include <cstdint>
#include <functional>

class ZitaEngine {
 public:
  // Null when the engine is ready, else why not.
  const char* Error() const { return error_; }

 protected:
  ZitaEngine() = default;
  ~ZitaEngine();
  ZitaEngine(const ZitaEngine&) = delete;
  ZitaEngine& operator=(const ZitaEngine&) = delete;
  // Configures `inputs` x `outputs`, loads the filters through `load` (false
  // when a load fails) and starts processing.
  void Start(uint32_t inputs, uint32_t outputs, const std::function<bool()>& load);

  Convproc engine_;

 private:
  const char* error_ = nullptr;
};

class SameWorkZita : public ZitaEngine {
 public:
  explicit SameWorkZita(int32_t channels);
  void Buffer(const float* const* in, float* const* out);

 private:
  int32_t channels_;
  uint32_t signals_;    // the folded signals, inputs 0 to signals_ - 1
  uint32_t tailInput_;  // after them; for stereo signal 0 itself
};

class EveryChannelZita : public ZitaEngine {
 public:
  explicit EveryChannelZita(int32_t channels);
  void Buffer(const float* const* in, float* const* out);

 private:
  int32_t channels_;
};
