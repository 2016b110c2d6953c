// The complex forward FFT of columns 0 to 3 against FFTW in single precision
// on the same 32-byte aligned split arrays: FFTW's guru split plan
// (FFTW_MEASURE), the same plan without SIMD (FFTW_NO_SIMD), and FFTW's
// interleaved plan. Out of place; the library's transforms get a caller work
// buffer. Plans are made outside the timed loops. After the runs a table per
// column gives ns per transform (the median when repeated) and the ratios of
// column 0 to each FFTW variant, and of columns 1 to 3 to column 0 and to
// each FFTW variant (below 1: the library, or the column, is faster).
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/chosen_column.h"
#include "bench/ratio_reporter.h"
#include "dsp/core/fft_plan_record.h"  // the plan's work-buffer bytes
#include "dsp/dsp.h"

namespace {

// Split input and output arrays from the library's allocator.
class SplitArrays {
 public:
  explicit SplitArrays(int32_t n) : n_(n) {
    for (float*& a : arrays_) a = AlignedAllocFloats(n);
  }
  ~SplitArrays() {
    for (float* a : arrays_) AlignedFree(a);
  }
  SplitArrays(const SplitArrays&) = delete;
  SplitArrays& operator=(const SplitArrays&) = delete;

  bool Ok() const {
    for (float* a : arrays_) {
      if (a == nullptr) return false;
    }
    return true;
  }
  void Fill() {
    uint32_t x = 12345;
    for (int32_t i = 0; i < n_; ++i) {
      x = x * 1664525u + 1013904223u;
      arrays_[0][i] = float(int32_t(x >> 8) - (1 << 23)) / float(1 << 23);
      x = x * 1664525u + 1013904223u;
      arrays_[1][i] = float(int32_t(x >> 8) - (1 << 23)) / float(1 << 23);
    }
  }
  float* SrcRe() { return arrays_[0]; }
  float* SrcIm() { return arrays_[1]; }
  float* DstRe() { return arrays_[2]; }
  float* DstIm() { return arrays_[3]; }

 private:
  int32_t n_;
  float* arrays_[4] = {};
};

int32_t Order(int64_t n) { return __builtin_ctzll(static_cast<uint64_t>(n)); }

// The library's transform through the public entry points, with the column
// the dispatch index selects; the index is restored afterwards.
void Library(benchmark::State& state, int32_t column) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const ChosenColumn chosen(state, column);
  if (!chosen.Chosen()) return;
  FftPlanRecord* plan = nullptr;
  SplitArrays a(n);
  if (ComplexFftCreate(&plan, Order(n), FftScaleNone, 0) != StatusOk || !a.Ok()) {
    state.SkipWithError("no plan or arrays");
    return;
  }
  std::vector<uint8_t> work(size_t(plan->workBytes) + 32);
  a.Fill();
  if (ComplexFftForward(a.SrcRe(), a.SrcIm(), a.DstRe(), a.DstIm(), plan, work.data()) != StatusOk) {
    state.SkipWithError("the transform failed");
    ComplexFftDestroy(plan);
    return;
  }
  for (auto _ : state) {
    ComplexFftForward(a.SrcRe(), a.SrcIm(), a.DstRe(), a.DstIm(), plan, work.data());
    benchmark::DoNotOptimize(a.DstRe());
    benchmark::ClobberMemory();
  }
  ComplexFftDestroy(plan);
}

void Column0(benchmark::State& state) { Library(state, CpuVariantGeneric); }
void Column1(benchmark::State& state) { Library(state, CpuVariantSse3); }
void Column2(benchmark::State& state) { Library(state, CpuVariantSsse3); }
void Column3(benchmark::State& state) { Library(state, CpuVariantSse4); }

void FftwSplit(benchmark::State& state, unsigned flags) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  SplitArrays a(n);
  if (!a.Ok()) {
    state.SkipWithError("no arrays");
    return;
  }
  fftwf_iodim dim{n, 1, 1};
  fftwf_plan plan = fftwf_plan_guru_split_dft(1, &dim, 0, nullptr, a.SrcRe(), a.SrcIm(),
                                              a.DstRe(), a.DstIm(), flags);
  if (plan == nullptr) {
    state.SkipWithError("no FFTW plan");
    return;
  }
  a.Fill();
  for (auto _ : state) {
    fftwf_execute_split_dft(plan, a.SrcRe(), a.SrcIm(), a.DstRe(), a.DstIm());
    benchmark::DoNotOptimize(a.DstRe());
    benchmark::ClobberMemory();
  }
  fftwf_destroy_plan(plan);
}

void FftwSplitMeasure(benchmark::State& state) { FftwSplit(state, FFTW_MEASURE); }
void FftwSplitNoSimd(benchmark::State& state) { FftwSplit(state, FFTW_MEASURE | FFTW_NO_SIMD); }

void FftwInterleaved(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  fftwf_complex* in = fftwf_alloc_complex(size_t(n));
  fftwf_complex* out = fftwf_alloc_complex(size_t(n));
  fftwf_plan plan = fftwf_plan_dft_1d(n, in, out, FFTW_FORWARD, FFTW_MEASURE);
  if (plan == nullptr) {
    state.SkipWithError("no FFTW plan");
  } else {
    for (int32_t i = 0; i < n; ++i) in[i][0] = float(i % 7) - 3.0f, in[i][1] = float(i % 5) - 2.0f;
    for (auto _ : state) {
      fftwf_execute(plan);
      benchmark::DoNotOptimize(out);
      benchmark::ClobberMemory();
    }
    fftwf_destroy_plan(plan);
  }
  fftwf_free(in);
  fftwf_free(out);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {64, 512, 4096, 65536, 1 << 20}) b->Arg(n);
  b->Unit(benchmark::kNanosecond);
}

BENCHMARK(Column0)->Apply(Sizes);
BENCHMARK(Column1)->Apply(Sizes);
BENCHMARK(Column2)->Apply(Sizes);
BENCHMARK(Column3)->Apply(Sizes);
BENCHMARK(FftwSplitMeasure)->Apply(Sizes);
BENCHMARK(FftwSplitNoSimd)->Apply(Sizes);
BENCHMARK(FftwInterleaved)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const std::vector<std::string> fftw = {"FftwSplitMeasure", "FftwSplitNoSimd", "FftwInterleaved"};
  std::vector<RatioReporter::Group> groups = {{"Complex forward, column 0", "Column0", fftw}};
  for (const char* column : {"1", "2", "3"}) {
    std::vector<std::string> others = {"Column0"};
    others.insert(others.end(), fftw.begin(), fftw.end());
    groups.push_back({std::string("Complex forward, column ") + column,
                      std::string("Column") + column, others});
  }
  RatioReporter reporter("points", groups);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  fftwf_cleanup();
  return 0;
}
