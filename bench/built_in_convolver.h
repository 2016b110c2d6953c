// The surround convolver loaded with the built-in tables the effect object
// starts with (filter type 1, variant 3), as an engine of the buffer
// benchmarks (buffer_bench.h): one 512-frame buffer per call, on the direct
// path, from a fresh copy of the input since it folds in the caller's
// buffers.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "effectlib/kzorvosurr/data/head_response_sets.h"
#include "effectlib/kzorvosurr/data/tail_responses.h"
#include "effectlib/kzorvosurr/render/surround_convolver.h"
#include "effectlib/kzorvosurr/tests/support/module_test_support.h"

inline HeadResponses StartingHeads() {
  const HeadResponseSet& set = HeadResponseSets[1][3];
  return {{set.table[0], set.table[1], set.table[2], set.table[3], set.table[4]}};
}

inline TailResponses StartingTails() { return {{TailResponsePairs[1].left, TailResponsePairs[1].right}}; }

class BuiltInConvolver {
 public:
  static constexpr int32_t Frames = 512;

  explicit BuiltInConvolver(int32_t channels)
      : work_(size_t(channels), std::vector<float>(Frames)) {
    const WAVEFORMATEXTENSIBLE format = module_test::FloatFormat(uint16_t(channels));
    if (convolver_.SetFormat(&format) != 0) {
      error_ = "format refused";
      return;
    }
    convolver_.LoadFilters(StartingHeads(), SurroundConvolver::HeadLength, StartingTails(),
                           SurroundConvolver::TailLength);
    for (auto& c : work_) pointers_.push_back(c.data());
  }

  // Null when the convolver is ready, else why not.
  const char* Error() const { return error_; }

  void Buffer(const float* const* in, float* const* out) {
    for (size_t c = 0; c < work_.size(); ++c) std::memcpy(work_[c].data(), in[c], sizeof(float) * Frames);
    convolver_.Process(pointers_.data(), out, Frames);
  }

 private:
  SurroundConvolver convolver_;
  std::vector<std::vector<float>> work_;
  std::vector<float*> pointers_;
  const char* error_ = nullptr;
};
