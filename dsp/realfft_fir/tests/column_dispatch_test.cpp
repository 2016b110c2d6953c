// The public entry points with the dispatch column chosen through
// SetCpuVariant, for columns 1 to 3: the table holds the column's own build
// in every row, and each entry point gives the bits of that build, for every
// size class of the column's transforms (fused, block reversal and passes,
// large-order driver) and both FIR paths, with results within a float bound
// of column 0 or of the naive sum, so no call reaches code that leaves its
// output unwritten. The index goes back to column 0 after each test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dsp/core/cpu_variant_select.h"
#include "dsp/core/dispatch_rows.h"
#include "dsp/core/fft_complex_column.h"
#include "dsp/core/fft_complex_forward.h"
#include "dsp/core/fft_complex_plan.h"
#include "dsp/dsp.h"
#include "dsp/iir/iir_create.h"
#include "dsp/iir/iir_process.h"
#include "dsp/realfft_fir/tests/fir_columns.h"
#include "dsp/realfft_fir/tests/real_fft_columns.h"

namespace {

// Pairs a CPU code with the table column it must select. The two numberings are separate: the code
// goes to SetCpuVariant, while the column indexes the build lists and is compared with
// CpuVariantIndex.
struct Choice {
  int32_t column;
  CpuTypeCode code;
};

// googletest finds this by argument-dependent lookup, so a failing parameter prints as its column
// instead of as raw bytes.
void PrintTo(const Choice& c, std::ostream* os) { *os << "column " << c.column; }

// Table cells share one pointer type, so each typed function is cast to it before comparing. The
// result serves only for equality checks; calling through it would need a cast back to the true
// signature.
template <typename Fn>
CpuVariantEntry Entry(Fn* fn) {
  return reinterpret_cast<CpuVariantEntry>(fn);
}

using ComplexForwardFn = int32_t (*)(const float*, const float*, float*, float*,
                                     const FftPlanRecord*, uint8_t*);
using ComplexCreateFn = int32_t (*)(FftPlanRecord**, int32_t, int32_t, int32_t);
using IirCreateFn = int32_t (*)(IirState**, const float*, int32_t, const float*);
using IirProcessFn = int32_t (*)(const float*, float*, int32_t, IirState*);

struct ComplexBuild {
  ComplexCreateFn create;
  ComplexForwardFn forward;
};
// Indexed by column number, as are the two IIR lists below, so the rows must stay in the order 0
// to 3. A swapped row would compare an entry point with another column's build.
const ComplexBuild kComplexBuilds[] = {
    {column0::ComplexFftCreate, column0::ComplexFftForward},
    {column1::ComplexFft::ComplexFftCreate, column1::ComplexFft::ComplexFftForward},
    {column2::ComplexFft::ComplexFftCreate, column2::ComplexFft::ComplexFftForward},
    {column3::ComplexFft::ComplexFftCreate, column3::ComplexFft::ComplexFftForward},
};
const IirCreateFn kIirCreate[] = {column0::IirCreation::IirCreate, column1::IirCreation::IirCreate,
                                  column2::IirCreation::IirCreate, column3::IirCreation::IirCreate};
const IirProcessFn kIirProcess[] = {column0::IirProcessing::IirProcess, column1::IirProcessing::IirProcess,
                                    column2::IirProcessing::IirProcess, column3::IirProcessing::IirProcess};

// Root of the summed squared error over the summed squares of want, with each difference taken in
// double. For want {3, 4} and got {3, 5} it is sqrt(1 / 25) = 0.2. An all-zero want divides by
// zero, and the resulting NaN or infinity fails any "less than" check. got must be at least as
// long as want.
double RelativeError(const std::vector<float>& got, const std::vector<float>& want) {
  double error = 0, norm = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    error += (double(got[i]) - want[i]) * (double(got[i]) - want[i]);
    norm += double(want[i]) * want[i];
  }
  return std::sqrt(error / norm);
}

class ChosenColumn : public testing::TestWithParam<Choice> {
 protected:
  void SetUp() override {
    SKIP_UNLESS_COLUMN_RUNS(GetParam().column);
    ASSERT_EQ(SetCpuVariant(GetParam().code), StatusOk);
    // An accepted code does not prove which column was chosen, so the index is checked too. A
    // fatal failure here keeps the test body from running against the wrong column.
    ASSERT_EQ(CpuVariantIndex, GetParam().column);
  }
  // googletest calls this even when SetUp skipped or failed. The index is global to the process,
  // so a column left selected would carry over into the next test.
  void TearDown() override {
    EXPECT_EQ(SetCpuVariant(CpuTypeChosenGeneric), StatusOk);
    EXPECT_EQ(CpuVariantIndex, 0);
  }
};

// The rows of the real FFT and the FIR filter: the column's own builds; the
// destroys one function for every column.
TEST_P(ChosenColumn, TableRowsHoldTheColumnsBuilds) {
  const int32_t c = GetParam().column;
  const RealFftColumn& real = kRealFftColumns[c];
  const FirColumn& fir = kFirColumns[c];
  EXPECT_EQ(CpuVariantTable[RowFirCreate][c], Entry(fir.create));
  EXPECT_EQ(CpuVariantTable[RowFirProcess][c], Entry(fir.process));
  EXPECT_EQ(CpuVariantTable[RowRealFftForward][c], Entry(real.forward));
  EXPECT_EQ(CpuVariantTable[RowRealFftInverse][c], Entry(real.inverse));
  EXPECT_EQ(CpuVariantTable[RowRealFftCreate][c], Entry(real.create));
  EXPECT_EQ(CpuVariantTable[RowComplexFftCreate][c], Entry(kComplexBuilds[c].create));
  EXPECT_EQ(CpuVariantTable[RowComplexFftForward][c], Entry(kComplexBuilds[c].forward));
  EXPECT_EQ(CpuVariantTable[RowIirCreate][c], Entry(kIirCreate[c]));
  EXPECT_EQ(CpuVariantTable[RowIirProcess][c], Entry(kIirProcess[c]));
  EXPECT_EQ(CpuVariantTable[RowFirDestroy][c], Entry(column0::FirDestroy));
  EXPECT_EQ(CpuVariantTable[RowRealFftDestroy][c], Entry(column0::RealFftDestroy));
  // If two columns compute the same bits, comparing outputs cannot tell which one ran. Requiring a
  // different address from the other three columns, 0 included, shows that the row really changes
  // with the index.
  for (int32_t other = 0; other < 4; ++other) {
    if (other == c) continue;
    EXPECT_NE(CpuVariantTable[RowRealFftForward][other], CpuVariantTable[RowRealFftForward][c]);
  }
}

// The real transforms: orders on the fused kernels, on block reversal and
// passes (complex orders 16 and 17) and on the large-order drivers.
TEST_P(ChosenColumn, RealFftEntryPointsRunTheColumnsBuild) {
  const RealFftColumn& own = kRealFftColumns[GetParam().column];
  for (int32_t order : {4, 9, 16, 17, 18, 19, 20, 21}) {
    const int64_t n = int64_t{1} << order;
    const std::string where = "order " + std::to_string(order);
    const std::vector<float> x = RandomSignal(size_t(n), uint32_t(order));
    // Each plan is used only with functions of the column that created it: the entry point's, the
    // direct build's and column 0's. All three are declared inside the loop, so they are released
    // before the next, larger order.
    OwnedPlan viaEntry, direct, base;
    ASSERT_EQ(RealFftCreate(viaEntry.Out(), order, FftScaleInverse, 0), StatusOk) << where;
    ASSERT_EQ(own.create(direct.Out(), order, FftScaleInverse, 0), StatusOk) << where;
    ASSERT_EQ(column0::RealFft::RealFftCreate(base.Out(), order, FftScaleInverse, 0), StatusOk);
    EXPECT_EQ(viaEntry->workBytes, direct->workBytes) << where;
    for (bool inverse : {false, true}) {
      const RealTransformFn entry = inverse ? RealFftInverse : RealFftForward;
      const RealTransformFn build = inverse ? own.inverse : own.forward;
      const RealTransformFn column0Build =
          inverse ? column0::RealFft::RealFftInverse : column0::RealFft::RealFftForward;
      // The opposite fills expose gaps: an element that neither call writes stays 1e30 in one
      // buffer and -1e30 in the other, so the byte comparison fails. With equal fills it would
      // pass.
      std::vector<float> got(size_t(n), 1e30f), want(size_t(n), -1e30f), reference(size_t(n), 0.0f);
      ASSERT_EQ(entry(x.data(), got.data(), viaEntry.Get(), nullptr), StatusOk) << where;
      ASSERT_EQ(build(x.data(), want.data(), direct.Get(), nullptr), StatusOk) << where;
      ASSERT_EQ(column0Build(x.data(), reference.data(), base.Get(), nullptr), StatusOk);
      // Compares bytes rather than values, so even 0.0 against -0.0 counts as a difference.
      EXPECT_EQ(std::memcmp(got.data(), want.data(), 4 * size_t(n)), 0) << where;
      // Column 0 may round differently, so it is held to a bound and not to equal bits.
      EXPECT_LT(RelativeError(got, reference), 1e-5) << where << (inverse ? " inverse" : " forward");
    }
  }
}

// FIR filters on the direct form and on FFT overlap-save, against the naive
// sum; the complex FFT and the IIR filter as the column's builds.
TEST_P(ChosenColumn, FilterAndComplexEntryPointsRunTheColumnsBuild) {
  const int32_t c = GetParam().column;
  // 5 taps stay on the direct form, which ends at 63; the others use FFT lengths 256, 1024 and
  // 4096. With 64 taps a block yields 256 - 64 + 1 = 193 outputs, so 4096 samples make 21 blocks
  // and 43 left over. None of the three lengths divides the input evenly.
  for (int32_t taps : {5, 64, 300, 1025}) {
    const std::vector<float> h = RandomSignal(size_t(taps), uint32_t(taps)), x = RandomSignal(4096, 3);
    OwnedFir viaEntry, direct;
    ASSERT_EQ(FirCreate(viaEntry.Out(), h.data(), taps, nullptr), StatusOk);
    ASSERT_EQ(kFirColumns[c].create(direct.Out(), h.data(), taps, nullptr), StatusOk);
    std::vector<float> got(x.size(), 1e30f), want(x.size(), -1e30f);
    ASSERT_EQ(FirProcess(x.data(), got.data(), int32_t(x.size()), viaEntry.Get()), StatusOk);
    ASSERT_EQ(kFirColumns[c].process(x.data(), want.data(), int32_t(x.size()), direct.Get()), StatusOk);
    EXPECT_EQ(got, want) << taps << " taps";
    // The empty delay stands for a zero past, matching the null delay given to create. The 1.0 is
    // the largest input magnitude, since RandomSignal draws from -1 to 1 by default.
    EXPECT_LT(FirError(got, NaiveFir(h, {}, x), h, 1.0), 1e-6) << taps << " taps";
  }

  for (int32_t order : {6, 16, 17, 18}) {
    const int64_t n = int64_t{1} << order;
    const std::vector<float> re = RandomSignal(size_t(n), 11), im = RandomSignal(size_t(n), 12);
    FftPlanRecord* plan = nullptr;
    ASSERT_EQ(ComplexFftCreate(&plan, order, FftScaleNone, 0), StatusOk);
    // One buffer holds both output parts: n real values, then n imaginary values from offset n.
    // Both calls share the one plan, so only the forward function differs between them.
    std::vector<float> got(2 * size_t(n), 1e30f), want(2 * size_t(n), -1e30f);
    ASSERT_EQ(ComplexFftForward(re.data(), im.data(), got.data(), got.data() + n, plan, nullptr), StatusOk);
    ASSERT_EQ(kComplexBuilds[c].forward(re.data(), im.data(), want.data(), want.data() + n, plan, nullptr),
              StatusOk);
    EXPECT_EQ(got, want) << "complex order " << order;
    EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);
  }

  const float iirTaps[6] = {0.2f, 0.3f, 0.2f, 1.0f, -0.5f, 0.25f};
  const std::vector<float> x = RandomSignal(1000, 4);
  // Processing takes the state as non-const, so each run gets its own; sharing one could let the
  // first run affect the second.
  IirState *viaEntry = nullptr, *direct = nullptr;
  ASSERT_EQ(IirCreate(&viaEntry, iirTaps, 2, nullptr), StatusOk);
  ASSERT_EQ(kIirCreate[c](&direct, iirTaps, 2, nullptr), StatusOk);
  std::vector<float> got(x.size()), want(x.size());
  ASSERT_EQ(IirProcess(x.data(), got.data(), int32_t(x.size()), viaEntry), StatusOk);
  ASSERT_EQ(kIirProcess[c](x.data(), want.data(), int32_t(x.size()), direct), StatusOk);
  EXPECT_EQ(got, want);
  EXPECT_EQ(IirDestroy(viaEntry), StatusOk);
  EXPECT_EQ(IirDestroy(direct), StatusOk);
}

INSTANTIATE_TEST_SUITE_P(Columns, ChosenColumn,
                         testing::Values(Choice{1, CpuTypeChosenSse3}, Choice{2, CpuTypeSsse3},
                                         Choice{3, CpuTypeChosenSse4}),
                         [](const testing::TestParamInfo<Choice>& info) {
                           // Test names allow no spaces, so the PrintTo text "column 1" would not
                           // do here; this gives "Column1".
                           return "Column" + std::to_string(info.param.column);
                         });

}  // namespace
