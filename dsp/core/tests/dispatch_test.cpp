#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "dsp/core/dispatch_rows.h"
#include "dsp/core/pending_operations.h"
#include "dsp/core/tests/support/scripted_cpuid.h"
#include "dsp/dsp.h"

namespace {

TEST(StatusCodes, HaveTheirValues) {
  const std::vector<std::pair<int32_t, int32_t>> codes = {
      {StatusOk, 0},         {ErrSize, -6},         {ErrNullPointer, -8},
      {ErrNoMemory, -9},     {ErrZeroLeadingCoefficient, -10},
      {ErrOrderRange, -15},  {ErrScaleOption, -16}, {ErrTagMismatch, -17},
      {ErrIirOrder, -25},    {ErrFirTapCount, -26}, {WarnOtherVendor, 20},
      {WarnCpuCodeRejected, 21}, {ErrNotBuilt, -1}};
  for (const auto& [code, value] : codes) EXPECT_EQ(code, value);
  EXPECT_EQ(FftScaleForward, 1);
  EXPECT_EQ(FftScaleInverse, 2);
  EXPECT_EQ(FftScaleSqrt, 4);
  EXPECT_EQ(FftScaleNone, 8);
}

TEST(Dispatch, IndexStartsAtBaselineColumn) { EXPECT_EQ(CpuVariantIndex, 0); }

TEST(Dispatch, SharedRowsHoldOneFunction) {
  for (int32_t row : {RowAlignedFree, RowAlignedAllocFloats, RowFirDestroy, RowIirDestroy,
                      RowRealFftDestroy, RowComplexFftDestroy}) {
    for (int32_t c = 1; c < CpuVariantColumns; ++c) {
      EXPECT_EQ(CpuVariantTable[row][c], CpuVariantTable[row][0]) << "row " << row;
    }
  }
}

TEST(Dispatch, EveryEntryIsFilled) {
  for (int32_t row = 0; row < CpuVariantRows; ++row) {
    for (int32_t c = 0; c < CpuVariantColumns; ++c) {
      EXPECT_NE(CpuVariantTable[row][c], nullptr) << row << "," << c;
    }
  }
}

TEST(Dispatch, ZeroFloatsHasOneBuildPerColumn) {
  std::set<CpuVariantEntry> builds;
  for (int32_t c = 0; c < CpuVariantColumns; ++c) builds.insert(CpuVariantTable[RowZeroFloats][c]);
  EXPECT_EQ(builds.size(), 4u);
}

// The entry point continues in the column the index names. The builds are
// told apart by what they ask the processor: on a block beyond 512 KiB the
// zero fill of columns 1 to 3 asks for the cache size (leaf 2), column 0's
// plain loop asks nothing. (Columns 2 and 3 run the same code.) Whatever the
// column, the result and the statuses are the same.
TEST(Dispatch, EntryPointFollowsIndex) {
  const int32_t count = 0x80000 / 4 + 16;
  std::vector<float> data(count, 1.0f);
  scripted_cpuid::Scope processor(scripted_cpuid::ReferenceVendor({0x4d}, 1));
  for (int32_t c = 0; c < CpuVariantColumns; ++c) {
    CpuVariantIndex = c;
    std::fill(data.begin(), data.end(), 1.0f);
    const int32_t asked = scripted_cpuid::Calls(2);
    EXPECT_EQ(ZeroFloats(data.data(), count), StatusOk) << "column " << c;
    EXPECT_EQ(scripted_cpuid::Calls(2) - asked, c == 0 ? 0 : 1) << "column " << c;
    EXPECT_EQ(std::count(data.begin(), data.end(), 0.0f), count) << "column " << c;
    EXPECT_EQ(ZeroFloats(nullptr, 4), ErrNullPointer) << "column " << c;
    EXPECT_EQ(ZeroFloats(data.data(), 0), ErrSize) << "column " << c;
  }
  CpuVariantIndex = 0;
}

// Operations not built yet answer with a failure and leave their outputs.
TEST(Dispatch, PendingOperationsReportFailure) {
  const float sentinel = 123.0f;
  float buffer[16];
  for (float& v : buffer) v = sentinel;
  const float taps[4] = {1, 0, 0, 0};
  FirState* fir = nullptr;
  FftPlanRecord* plan = nullptr;

  const int32_t statuses[] = {
      pending::FirCreate(&fir, taps, 4, nullptr),
      pending::FirProcess(buffer, buffer, 16, fir),
      pending::FirDestroy(fir),
      pending::FftCreate(&plan, 4, FftScaleNone, 0),
      pending::RealFftTransform(buffer, buffer, plan, nullptr),
      pending::SplitFftColumnPlanSizes(4, FftScaleNone, 0, nullptr, nullptr, nullptr),
      pending::SplitFftColumnBuildPlan(&plan, 4, FftScaleNone, 0, nullptr, nullptr),
      pending::SplitFftColumnTransform(buffer, buffer, buffer, buffer, plan, buffer),
      pending::FftDestroy(plan),
  };
  for (int32_t status : statuses) EXPECT_EQ(status, ErrNotBuilt);
  pending::RealKernel(buffer, buffer);
  pending::RealKernelScaled(buffer, buffer, 2.0f);
  EXPECT_EQ(fir, nullptr);
  EXPECT_EQ(plan, nullptr);
  for (float v : buffer) EXPECT_EQ(v, sentinel);
}

}  // namespace
