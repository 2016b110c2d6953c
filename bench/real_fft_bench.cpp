// The real forward and inverse FFT of columns 0 to 3 against FFTW's
// single-precision r2c and c2r plans (FFTW_MEASURE, and the same with
// FFTW_NO_SIMD) on 32-byte aligned arrays, out of place. The library goes
// through the public entry points, the dispatch index set to the column for
// the run, with a caller work buffer of the plan's size, so it never
// allocates; columns 1 to 3 are skipped on processors without their
// instruction set. Plans are made outside the timed loops. After the runs,
// tables give ns per transform (the median when repeated) and the ratio of
// each column to column 0 and to each FFTW plan (below 1: the column is
// faster).
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/chosen_column.h"
#include "bench/ratio_reporter.h"
#include "dsp/dsp.h"
#include "dsp/realfft_fir/real_fft.h"  // the plan's work-buffer size

namespace {

// A source and a destination of n floats (n + 2 for FFTW's n/2 + 1 complex
// bins) from the library's allocator.
class RealArrays {
 public:
  explicit RealArrays(int32_t n) : n_(n), src_(AlignedAllocFloats(n + 2)), dst_(AlignedAllocFloats(n + 2)) {}
  ~RealArrays() {
    AlignedFree(src_);
    AlignedFree(dst_);
  }
  RealArrays(const RealArrays&) = delete;
  RealArrays& operator=(const RealArrays&) = delete;

  bool Ok() const { return src_ != nullptr && dst_ != nullptr; }
  void Fill() {
    uint32_t x = 12345;
    for (int32_t i = 0; i < n_ + 2; ++i) {
      x = x * 1664525u + 1013904223u;
      src_[i] = float(int32_t(x >> 8) - (1 << 23)) / float(1 << 23);
    }
  }
  float* Src() { return src_; }
  float* Dst() { return dst_; }

 private:
  int32_t n_;
  float* src_;
  float* dst_;
};

int32_t Order(int64_t n) { return __builtin_ctzll(static_cast<uint64_t>(n)); }

// The library's transform through the public entry points, with the column
// the dispatch index selects; the index is restored afterwards.
void Library(benchmark::State& state, int32_t column, bool inverse) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const ChosenColumn chosen(state, column);
  if (!chosen.Chosen()) return;
  FftPlanRecord* plan = nullptr;
  RealArrays a(n);
  int32_t workBytes = 0;
  if (RealFftCreate(&plan, Order(n), FftScaleNone, 0) != StatusOk || !a.Ok() ||
      column0::RealFftWorkSize(plan, &workBytes) != StatusOk) {
    state.SkipWithError("no plan or arrays");
    return;
  }
  std::vector<uint8_t> work(size_t(workBytes) + 1);
  a.Fill();
  const auto transform = inverse ? RealFftInverse : RealFftForward;
  if (transform(a.Src(), a.Dst(), plan, work.data()) != StatusOk) {
    state.SkipWithError("the transform failed");
    RealFftDestroy(plan);
    return;
  }
  for (auto _ : state) {
    transform(a.Src(), a.Dst(), plan, work.data());
    benchmark::DoNotOptimize(a.Dst());
    benchmark::ClobberMemory();
  }
  RealFftDestroy(plan);
}

// The c2r plan may use its input as scratch (FFTW's default); its values
// then drift, which changes nothing in the time of the float operations.
void Fftw(benchmark::State& state, bool inverse, unsigned flags) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  RealArrays a(n);
  if (!a.Ok()) {
    state.SkipWithError("no arrays");
    return;
  }
  auto* bins = reinterpret_cast<fftwf_complex*>(inverse ? a.Src() : a.Dst());
  fftwf_plan plan = inverse ? fftwf_plan_dft_c2r_1d(n, bins, a.Dst(), flags)
                            : fftwf_plan_dft_r2c_1d(n, a.Src(), bins, flags);
  if (plan == nullptr) {
    state.SkipWithError("no FFTW plan");
    return;
  }
  a.Fill();
  for (auto _ : state) {
    fftwf_execute(plan);
    benchmark::DoNotOptimize(a.Dst());
    benchmark::ClobberMemory();
  }
  fftwf_destroy_plan(plan);
}

void Column0Forward(benchmark::State& state) { Library(state, CpuVariantGeneric, false); }
void Column1Forward(benchmark::State& state) { Library(state, CpuVariantSse3, false); }
void Column2Forward(benchmark::State& state) { Library(state, CpuVariantSsse3, false); }
void Column3Forward(benchmark::State& state) { Library(state, CpuVariantSse4, false); }
void Column0Inverse(benchmark::State& state) { Library(state, CpuVariantGeneric, true); }
void Column1Inverse(benchmark::State& state) { Library(state, CpuVariantSse3, true); }
void Column2Inverse(benchmark::State& state) { Library(state, CpuVariantSsse3, true); }
void Column3Inverse(benchmark::State& state) { Library(state, CpuVariantSse4, true); }
void FftwR2cMeasure(benchmark::State& state) { Fftw(state, false, FFTW_MEASURE); }
void FftwR2cNoSimd(benchmark::State& state) { Fftw(state, false, FFTW_MEASURE | FFTW_NO_SIMD); }
void FftwC2rMeasure(benchmark::State& state) { Fftw(state, true, FFTW_MEASURE); }
void FftwC2rNoSimd(benchmark::State& state) { Fftw(state, true, FFTW_MEASURE | FFTW_NO_SIMD); }

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {64, 512, 1024, 4096, 65536}) b->Arg(n);
  b->Unit(benchmark::kNanosecond);
}

BENCHMARK(Column0Forward)->Apply(Sizes);
BENCHMARK(Column1Forward)->Apply(Sizes);
BENCHMARK(Column2Forward)->Apply(Sizes);
BENCHMARK(Column3Forward)->Apply(Sizes);
BENCHMARK(FftwR2cMeasure)->Apply(Sizes);
BENCHMARK(FftwR2cNoSimd)->Apply(Sizes);
BENCHMARK(Column0Inverse)->Apply(Sizes);
BENCHMARK(Column1Inverse)->Apply(Sizes);
BENCHMARK(Column2Inverse)->Apply(Sizes);
BENCHMARK(Column3Inverse)->Apply(Sizes);
BENCHMARK(FftwC2rMeasure)->Apply(Sizes);
BENCHMARK(FftwC2rNoSimd)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::vector<RatioReporter::Group> groups;
  for (const char* direction : {"Forward", "Inverse"}) {
    const bool forward = direction[0] == 'F';
    const std::vector<std::string> fftw = forward ? std::vector<std::string>{"FftwR2cMeasure", "FftwR2cNoSimd"}
                                                  : std::vector<std::string>{"FftwC2rMeasure", "FftwC2rNoSimd"};
    for (const char* column : {"0", "1", "2", "3"}) {
      std::vector<std::string> others;
      if (column[0] != '0') others.push_back(std::string("Column0") + direction);
      others.insert(others.end(), fftw.begin(), fftw.end());
      groups.push_back({std::string(forward ? "Real forward, column " : "Real inverse, column ") + column,
                        std::string("Column") + column + direction, others});
    }
  }
  RatioReporter reporter("points", groups);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  fftwf_cleanup();
  return 0;
}
