#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include "dsp/core/aligned_alloc.h"
#include "dsp/core/fft_complex_column.h"
#include "dsp/core/fft_complex_forward.h"
#include "dsp/core/fft_complex_plan.h"
#include "dsp/core/vector_ops.h"
#include "dsp/core/tests/support/scripted_cpuid.h"
#include "dsp/dsp.h"
#include "dsp/iir/iir_create.h"
#include "dsp/iir/iir_process.h"

namespace {

TEST(StatusCodes, HaveTheirValues) {
  const std::vector<std::pair<int32_t, int32_t>> codes = {
      {StatusOk, 0},         {ErrSize, -6},         {ErrNullPointer, -8},
      {ErrNoMemory, -9},     {ErrZeroLeadingCoefficient, -10},
      {ErrOrderRange, -15},  {ErrScaleOption, -16}, {ErrTagMismatch, -17},
      {ErrIirOrder, -25},    {ErrFirTapCount, -26}, {WarnOtherVendor, 20},
      {WarnCpuCodeRejected, 21}};
  for (const auto& [code, value] : codes) EXPECT_EQ(code, value);
  EXPECT_EQ(FftScaleForward, 1);
  EXPECT_EQ(FftScaleInverse, 2);
  EXPECT_EQ(FftScaleSqrt, 4);
  EXPECT_EQ(FftScaleNone, 8);
}

TEST(Dispatch, IndexStartsAtBaselineColumn) { EXPECT_EQ(CpuVariantIndex, 0); }

template <typename Fn>
CpuVariantEntry Entry(Fn* fn) {
  return reinterpret_cast<CpuVariantEntry>(fn);
}

// 17 operation rows and 24 small-kernel rows, four columns.
TEST(Dispatch, TableShape) {
  EXPECT_EQ(CpuVariantRows, 41);
  EXPECT_EQ(CpuVariantColumns, 4);
  for (int32_t row = 0; row < 41; ++row) {
    for (int32_t c = 0; c < 4; ++c) EXPECT_NE(CpuVariantTable[row][c], nullptr) << row << "," << c;
  }
}

// AlignedFree (row 0), AlignedAllocFloats (3), FirDestroy (4), IirDestroy
// (7), RealFftDestroy (13) and ComplexFftDestroy (14): one function in every
// column.
TEST(Dispatch, SharedRowsHoldOneFunction) {
  for (int32_t row : {0, 3, 4, 7, 13, 14}) {
    for (int32_t c = 1; c < 4; ++c) EXPECT_EQ(CpuVariantTable[row][c], CpuVariantTable[row][0]) << "row " << row;
  }
  EXPECT_EQ(CpuVariantTable[0][0], Entry(column0::AlignedFree));
  EXPECT_EQ(CpuVariantTable[3][0], Entry(column0::AlignedAllocFloats));
  EXPECT_EQ(CpuVariantTable[7][0], Entry(column0::IirDestroy));
  EXPECT_EQ(CpuVariantTable[14][0], Entry(column0::ComplexFftDestroy));
}

// IirProcess (row 5), ZeroFloats (6), IirProcessInPlace (8), IirCreate (9),
// ComplexFftForward (15) and ComplexFftCreate (16): each column's own build.
TEST(Dispatch, PerColumnRowsHoldTheColumnsBuilds) {
  struct Row {
    int32_t row;
    CpuVariantEntry builds[4];
  };
  const Row rows[] = {
      {5, {Entry(column0::IirProcessing::IirProcess), Entry(column1::IirProcessing::IirProcess),
           Entry(column2::IirProcessing::IirProcess), Entry(column3::IirProcessing::IirProcess)}},
      {6, {Entry(column0::Vector::ZeroFloats), Entry(column1::Vector::ZeroFloats),
           Entry(column2::Vector::ZeroFloats), Entry(column3::Vector::ZeroFloats)}},
      {8, {Entry(column0::IirProcessing::IirProcessInPlace), Entry(column1::IirProcessing::IirProcessInPlace),
           Entry(column2::IirProcessing::IirProcessInPlace), Entry(column3::IirProcessing::IirProcessInPlace)}},
      {9, {Entry(column0::IirCreation::IirCreate), Entry(IirCreationOps<column1::Column>::IirCreate),
           Entry(IirCreationOps<column2::Column>::IirCreate), Entry(IirCreationOps<column3::Column>::IirCreate)}},
      {15, {Entry(column0::ComplexFftForward), Entry(column1::ComplexFft::ComplexFftForward),
            Entry(column2::ComplexFft::ComplexFftForward), Entry(column3::ComplexFft::ComplexFftForward)}},
      {16, {Entry(column0::ComplexFftCreate), Entry(column1::ComplexFft::ComplexFftCreate),
            Entry(column2::ComplexFft::ComplexFftCreate), Entry(column3::ComplexFft::ComplexFftCreate)}},
  };
  std::set<CpuVariantEntry> builds;
  for (const Row& r : rows) {
    for (int32_t c = 0; c < 4; ++c) {
      EXPECT_EQ(CpuVariantTable[r.row][c], r.builds[c]) << "row " << r.row << " column " << c;
      builds.insert(r.builds[c]);
    }
  }
  EXPECT_EQ(builds.size(), 4 * std::size(rows));
}

// The entry points continue in the column the index names, whatever it is.
// ZeroFloats: the builds are told apart by what they ask the processor (on
// a block beyond 512 KiB the zero fill of columns 1 to 3 asks for the cache
// size, leaf 2; column 0's plain loop asks nothing), with the same result and
// statuses. ComplexFftCreate makes the column's own plan (order 17: column
// 0's work buffer is 8192 bytes, column 1's four-step plan 131072, the direct
// plan of columns 2 and 3 1048576), which ComplexFftForward then runs as the
// column's build does.
TEST(Dispatch, EntryPointsFollowTheIndex) {
  const int32_t count = 0x80000 / 4 + 16;
  std::vector<float> data(size_t(count), 1.0f);
  const int32_t workBytes[4] = {8192, 131072, 1048576, 1048576};
  using ForwardFn = int32_t (*)(const float*, const float*, float*, float*, const FftPlanRecord*,
                                uint8_t*);
  const ForwardFn forward[] = {column0::ComplexFftForward, column1::ComplexFft::ComplexFftForward,
                               column2::ComplexFft::ComplexFftForward,
                               column3::ComplexFft::ComplexFftForward};
  const bool simd = __builtin_cpu_supports("ssse3");
  const int32_t n = 1 << 17;
  std::vector<float> re(n), im(n, 0.0f), viaEntry(2 * size_t(n), -1.0f), direct(2 * size_t(n), -1.0f);
  for (int32_t i = 0; i < n; ++i) re[size_t(i)] = float(i % 7) - 3.0f;
  for (int32_t c = 0; c < 4; ++c) {
    CpuVariantIndex = c;
    {
      scripted_cpuid::Scope processor(scripted_cpuid::ReferenceVendor({0x4d}, 1));
      std::fill(data.begin(), data.end(), 1.0f);
      const int32_t asked = scripted_cpuid::Calls(2);
      EXPECT_EQ(ZeroFloats(data.data(), count), StatusOk) << "column " << c;
      EXPECT_EQ(scripted_cpuid::Calls(2) - asked, c == 0 ? 0 : 1) << "column " << c;
      EXPECT_EQ(std::count(data.begin(), data.end(), 0.0f), count) << "column " << c;
      EXPECT_EQ(ZeroFloats(nullptr, 4), ErrNullPointer) << "column " << c;
      EXPECT_EQ(ZeroFloats(data.data(), 0), ErrSize) << "column " << c;
    }
    if (c > 0 && !simd) continue;
    FftPlanRecord* plan = nullptr;
    ASSERT_EQ(ComplexFftCreate(&plan, 17, FftScaleNone, 0), StatusOk) << c;
    EXPECT_EQ(plan->workBytes, workBytes[c]) << c;
    const int32_t status = ComplexFftForward(re.data(), im.data(), viaEntry.data(), viaEntry.data() + n,
                                             plan, nullptr);
    EXPECT_EQ(status, forward[c](re.data(), im.data(), direct.data(), direct.data() + n, plan, nullptr)) << c;
    EXPECT_EQ(viaEntry, direct) << c;
    EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);
  }
  CpuVariantIndex = 0;
}

// The real FFT's entry points continue in the column the index names: every
// column runs the small orders; the larger ones are checked column by column
// in the real FFT's own tests.
TEST(Dispatch, RealFftEntryPointsFollowIndex) {
  for (int32_t c = 0; c < CpuVariantColumns; ++c) {
    CpuVariantIndex = c;
    FftPlanRecord* plan = nullptr;
    ASSERT_EQ(RealFftCreate(&plan, 2, FftScaleInverse, 0), StatusOk);
    float x[4] = {1, 2, 3, 4}, y[4];
    EXPECT_EQ(RealFftForward(x, y, plan, nullptr), StatusOk);
    EXPECT_EQ(std::vector<float>(y, y + 4), (std::vector<float>{10, -2, 2, -2}));
    EXPECT_EQ(RealFftInverse(y, y, plan, nullptr), StatusOk);
    EXPECT_EQ(std::vector<float>(y, y + 4), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(RealFftDestroy(plan), StatusOk);
    EXPECT_EQ(RealFftForward(x, y, nullptr, nullptr), ErrNullPointer);
  }
  CpuVariantIndex = 0;
}

// The FIR entry points continue in the column the index names; the shared
// destroy releases a record of any column.
TEST(Dispatch, FirEntryPointsFollowIndex) {
  for (int32_t c = 0; c < CpuVariantColumns; ++c) {
    CpuVariantIndex = c;
    const float taps[5] = {1, 0, 0, 0, 0};
    FirState* fir = nullptr;
    ASSERT_EQ(FirCreate(&fir, taps, 5, nullptr), StatusOk);
    std::vector<float> x(100), y(100);
    for (size_t i = 0; i < x.size(); ++i) x[i] = float(i) - 40.5f;
    EXPECT_EQ(FirProcess(x.data(), y.data(), 100, fir), StatusOk);
    EXPECT_EQ(y, x);
    EXPECT_EQ(FirProcess(x.data(), y.data(), 0, fir), ErrSize);
    EXPECT_EQ(FirDestroy(fir), StatusOk);
  }
  CpuVariantIndex = 0;
}

}  // namespace
