// The FirProcess of columns 0 to 3 (the dispatch index set to the column for
// the run; columns 1 to 3 skipped on processors without their instruction
// set) on calls of 4096 samples for 64, 300 and 4096 taps, and for 64 taps on
// calls of 511 and 512 samples, either side of the path rule (direct form up
// to 511 samples, FFT overlap-save above), beside
//   DirectLoop       a plain direct-form loop of the same filter (a sum from
//                    0 over the taps per output, the past kept in a buffer);
//   FftwOverlapSave  overlap-save with FFTW's single-precision r2c and c2r
//                    plans (FFTW_MEASURE) of the library's block length L,
//                    L - n + 1 outputs per block, the spectra multiplied two
//                    bins per SSE operation.
// Filters and plans are made outside the timed loops. items_per_second is
// samples per second; after the runs a table per column gives the time per
// call (the median when repeated) and the ratio of the column's FirProcess
// to column 0's and to each of the others.
#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "bench/chosen_column.h"
#include "bench/ratio_reporter.h"
#include "dsp/dsp.h"

namespace {

std::vector<float> Signal(size_t n, uint32_t seed) {
  std::vector<float> v(n);
  uint32_t x = seed * 2654435761u + 1;
  for (float& s : v) {
    x = x * 1664525u + 1013904223u;
    s = float(int32_t(x >> 8) - (1 << 23)) / float(1 << 23);
  }
  return v;
}

void Run(benchmark::State& state, const std::vector<float>& x, std::vector<float>& y,
         const auto& process) {
  for (auto _ : state) {
    process(x.data(), y.data());
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(x.size()));
}

// The first call of `process` on x, from silence, within float rounding of
// the filter computed in double precision: the largest difference at most
// 1e-4 of the output's rms.
bool FiltersAsDirectForm(const std::vector<float>& taps, const std::vector<float>& x, std::vector<float>& y,
                         const auto& process) {
  process(x.data(), y.data());
  double worst = 0.0, energy = 0.0;
  for (size_t t = 0; t < x.size(); ++t) {
    double expected = 0.0;
    for (size_t k = 0; k < taps.size() && k <= t; ++k) expected += double(taps[k]) * x[t - k];
    worst = std::max(worst, std::abs(expected - y[t]));
    energy += expected * expected;
  }
  return worst <= 1e-4 * std::sqrt(energy / double(x.size()));
}

void FirProcessColumn(benchmark::State& state, int32_t column) {
  const int32_t n = int32_t(state.range(0)), len = int32_t(state.range(1));
  const ChosenColumn chosen(state, column);
  if (!chosen.Chosen()) return;
  const std::vector<float> taps = Signal(size_t(n), 1), x = Signal(size_t(len), 2);
  std::vector<float> y(x.size());
  FirState* fir = nullptr;
  if (FirCreate(&fir, taps.data(), n, nullptr) != StatusOk) {
    state.SkipWithError("no filter");
    return;
  }
  Run(state, x, y, [&](const float* src, float* dst) { FirProcess(src, dst, len, fir); });
  FirDestroy(fir);
}

void FirProcessColumn0(benchmark::State& state) { FirProcessColumn(state, CpuVariantGeneric); }
void FirProcessColumn1(benchmark::State& state) { FirProcessColumn(state, CpuVariantSse3); }
void FirProcessColumn2(benchmark::State& state) { FirProcessColumn(state, CpuVariantSsse3); }
void FirProcessColumn3(benchmark::State& state) { FirProcessColumn(state, CpuVariantSse4); }

void DirectLoop(benchmark::State& state) {
  const int32_t n = int32_t(state.range(0)), len = int32_t(state.range(1));
  const std::vector<float> taps = Signal(size_t(n), 1), x = Signal(size_t(len), 2);
  std::vector<float> y(x.size());
  // The last n - 1 inputs of the previous call, then this call's inputs.
  std::vector<float> line(size_t(n - 1 + len), 0.0f);
  Run(state, x, y, [&](const float* src, float* dst) {
    std::copy(src, src + len, line.begin() + (n - 1));
    for (int32_t t = 0; t < len; ++t) {
      const float* newest = line.data() + (n - 1) + t;
      float acc = 0.0f;
      for (int32_t k = 0; k < n; ++k) acc += taps[size_t(k)] * newest[-k];
      dst[t] = acc;
    }
    std::copy(line.end() - (n - 1), line.end(), line.begin());
  });
}

// bins[k] *= filter[k] for k < count, two bins per step: with x = (a, b) and
// f = (c, d) per bin, x f = x (c, c) + (b, a) (-d, d) lane for lane, the
// operations of the scalar product. SSE alone (the x86-64 baseline), so that
// no run depends on a check of the processor.
void MultiplySpectra(fftwf_complex* bins, const std::complex<float>* filter, int32_t count) {
  const __m128 negateEven = _mm_set_ps(0.0f, -0.0f, 0.0f, -0.0f);
  int32_t k = 0;
  for (; k + 2 <= count; k += 2) {
    float* x = bins[k];
    const __m128 v = _mm_loadu_ps(x), f = _mm_loadu_ps(reinterpret_cast<const float*>(filter + k));
    const __m128 re = _mm_shuffle_ps(f, f, _MM_SHUFFLE(2, 2, 0, 0));
    const __m128 im = _mm_xor_ps(_mm_shuffle_ps(f, f, _MM_SHUFFLE(3, 3, 1, 1)), negateEven);
    const __m128 swapped = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1));
    _mm_storeu_ps(x, _mm_add_ps(_mm_mul_ps(v, re), _mm_mul_ps(swapped, im)));
  }
  for (; k < count; ++k) {
    const float a = bins[k][0], b = bins[k][1], c = filter[k].real(), d = filter[k].imag();
    bins[k][0] = a * c - b * d;
    bins[k][1] = b * c + a * d;
  }
}

// L = 2^(k+1) for the smallest k >= 2 with n < 2^k, as the library chooses.
int32_t BlockLength(int32_t n) {
  int32_t k = 2;
  while (n >= (int32_t{1} << k)) ++k;
  return int32_t{1} << (k + 1);
}

void FftwOverlapSave(benchmark::State& state) {
  const int32_t n = int32_t(state.range(0)), len = int32_t(state.range(1));
  const int32_t l = BlockLength(n), m = n - 1, b = l - m;
  const std::vector<float> taps = Signal(size_t(n), 1), x = Signal(size_t(len), 2);
  std::vector<float> y(x.size());
  float* block = fftwf_alloc_real(size_t(l));
  fftwf_complex* bins = fftwf_alloc_complex(size_t(l / 2 + 1));
  fftwf_plan forward = fftwf_plan_dft_r2c_1d(l, block, bins, FFTW_MEASURE);
  fftwf_plan inverse = fftwf_plan_dft_c2r_1d(l, bins, block, FFTW_MEASURE);
  // The taps' spectrum with the inverse's 1/L.
  std::fill(block, block + l, 0.0f);
  std::copy(taps.begin(), taps.end(), block);
  fftwf_execute(forward);
  std::vector<std::complex<float>> spectrum(size_t(l / 2 + 1));
  for (int32_t k = 0; k <= l / 2; ++k) spectrum[size_t(k)] = {bins[k][0] / float(l), bins[k][1] / float(l)};
  std::vector<float> line(size_t(m + len), 0.0f);
  const auto call = [&](const float* src, float* dst) {
    std::copy(src, src + len, line.begin() + m);
    for (int32_t o = 0; o < len; o += b) {
      const int32_t count = std::min(b, len - o);
      std::copy(line.begin() + o, line.begin() + o + m + count, block);
      std::fill(block + m + count, block + l, 0.0f);
      fftwf_execute(forward);
      MultiplySpectra(bins, spectrum.data(), l / 2 + 1);
      fftwf_execute(inverse);
      std::copy(block + m, block + m + count, dst + o);
    }
    std::copy(line.end() - m, line.end(), line.begin());
  };
  if (FiltersAsDirectForm(taps, x, y, call)) {
    Run(state, x, y, call);
  } else {
    state.SkipWithError("the overlap-save does not compute the filter");
  }
  fftwf_destroy_plan(forward);
  fftwf_destroy_plan(inverse);
  fftwf_free(block);
  fftwf_free(bins);
}

void Filters(benchmark::internal::Benchmark* b) {
  for (int64_t n : {64, 300, 4096}) b->Args({n, 4096});
  b->Args({64, 511})->Args({64, 512});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(FirProcessColumn0)->Apply(Filters);
BENCHMARK(FirProcessColumn1)->Apply(Filters);
BENCHMARK(FirProcessColumn2)->Apply(Filters);
BENCHMARK(FirProcessColumn3)->Apply(Filters);
BENCHMARK(DirectLoop)->Apply(Filters);
BENCHMARK(FftwOverlapSave)->Apply(Filters);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter("taps/len",
                         {{"FirProcess, column 0", "FirProcessColumn0", {"DirectLoop", "FftwOverlapSave"}},
                          {"FirProcess, column 1", "FirProcessColumn1", {"FirProcessColumn0", "DirectLoop", "FftwOverlapSave"}},
                          {"FirProcess, column 2", "FirProcessColumn2", {"FirProcessColumn0", "DirectLoop", "FftwOverlapSave"}},
                          {"FirProcess, column 3", "FirProcessColumn3", {"FirProcessColumn0", "DirectLoop", "FftwOverlapSave"}}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  fftwf_cleanup();
  return 0;
}
