// IirProcess of every column on 4096-sample calls, out of place, for a
// cascade of four biquad sections (an II02 record, built as the tests build
// them) and a direct-form filter of order 8, beside a plain nested-loop
// direct form I in float on the same coefficients. Records are made outside
// the timed loops; items per second are samples per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "dsp/dsp.h"
#include "dsp/iir/tests/support/iir_cascade_record.h"
#include "dsp/iir/tests/support/iir_column_ops.h"

namespace {

constexpr int32_t kCallSamples = 4096;

// Stable sections (poles of radius 0.6 to 0.9) and an order-8 filter with
// sum |ak| = 0.9.
const std::vector<BiquadSection> kSections = {{0.30f, 0.10f, -0.20f, -1.20f, 0.81f},
                                              {0.50f, -0.40f, 0.25f, 0.60f, 0.36f},
                                              {1.00f, 0.00f, -1.00f, -0.50f, 0.49f},
                                              {0.20f, 0.40f, 0.20f, 0.90f, 0.64f}};
const std::vector<float> kOrder8 = {0.10f,  -0.20f, 0.15f,  0.05f, -0.10f, 0.20f,
                                    -0.05f, 0.10f,  0.05f,  1.00f, -0.20f, 0.15f,
                                    -0.10f, 0.12f,  -0.08f, 0.10f, -0.09f, 0.06f};

std::vector<float> Noise() {
  std::vector<float> x(kCallSamples);
  uint32_t v = 12345;
  for (float& s : x) {
    v = v * 1664525u + 1013904223u;
    s = float(int32_t(v >> 8) - (1 << 23)) / float(1 << 23);
  }
  return x;
}

void RunRecord(benchmark::State& state, const IirColumnOps& ops, IirState* record) {
  const std::vector<float> x = Noise();
  std::vector<float> y(kCallSamples);
  for (auto _ : state) {
    ops.process(x.data(), y.data(), kCallSamples, record);
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCallSamples);
  IirDestroy(record);
}

void CascadeRecord(benchmark::State& state) {
  const IirColumnOps& ops = kIirColumns[state.range(0)];
  IirState* record = nullptr;
  if (MakeCascadeRecord(ops, kSections, &record) != StatusOk)
    return state.SkipWithError("no record");
  RunRecord(state, ops, record);
}

void Order8Record(benchmark::State& state) {
  const IirColumnOps& ops = kIirColumns[state.range(0)];
  IirState* record = nullptr;
  if (ops.create(&record, kOrder8.data(), 8, nullptr) != StatusOk)
    return state.SkipWithError("no record");
  RunRecord(state, ops, record);
}

// y[n] = sum_k b_k x[n-k] - sum_k a_k y[n-k], the histories kept in arrays
// that shift by one each sample.
class DirectFormOne {
 public:
  DirectFormOne(const float* b, const float* a, int32_t order)
      : b_(b, b + order + 1), a_(a, a + order + 1), x_(order + 1), y_(order + 1) {}

  float Step(float in) {
    const size_t n = b_.size() - 1;
    for (size_t k = n; k > 0; --k) x_[k] = x_[k - 1], y_[k] = y_[k - 1];
    x_[0] = in;
    float acc = 0.0f;
    for (size_t k = 0; k <= n; ++k) acc += b_[k] * x_[k];
    for (size_t k = 1; k <= n; ++k) acc -= a_[k] * y_[k];
    y_[0] = acc;
    return acc;
  }

 private:
  std::vector<float> b_, a_, x_, y_;
};

void RunDirectForm(benchmark::State& state, std::vector<DirectFormOne> stages) {
  const std::vector<float> x = Noise();
  std::vector<float> y(kCallSamples);
  for (auto _ : state) {
    for (int32_t i = 0; i < kCallSamples; ++i) {
      float v = x[size_t(i)];
      for (DirectFormOne& stage : stages) v = stage.Step(v);
      y[size_t(i)] = v;
    }
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCallSamples);
}

void CascadeDirectForm(benchmark::State& state) {
  std::vector<DirectFormOne> stages;
  for (const BiquadSection& s : kSections) {
    const float b[3] = {s.b0, s.b1, s.b2}, a[3] = {1.0f, s.a1, s.a2};
    stages.emplace_back(b, a, 2);
  }
  RunDirectForm(state, stages);
}

void Order8DirectForm(benchmark::State& state) {
  RunDirectForm(state, {DirectFormOne(kOrder8.data(), kOrder8.data() + 9, 8)});
}

BENCHMARK(CascadeRecord)->ArgName("column")->DenseRange(0, 3);
BENCHMARK(CascadeDirectForm);
BENCHMARK(Order8Record)->ArgName("column")->DenseRange(0, 3);
BENCHMARK(Order8DirectForm);

}  // namespace

BENCHMARK_MAIN();
