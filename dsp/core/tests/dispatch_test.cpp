#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "dsp/core/dispatch_rows.h"
#include "dsp/core/pending_operations.h"
#include "dsp/dsp.h"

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

// The entry point continues in the column the index names, whatever it is.
TEST(Dispatch, EntryPointFollowsIndex) {
  std::vector<float> data(37, 1.0f);
  for (int32_t c = 0; c < CpuVariantColumns; ++c) {
    CpuVariantIndex = c;
    std::fill(data.begin(), data.end(), 1.0f);
    EXPECT_EQ(ZeroFloats(data.data(), 37), StatusOk);
    for (float v : data) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(ZeroFloats(nullptr, 4), ErrNullPointer);
    EXPECT_EQ(ZeroFloats(data.data(), 0), ErrSize);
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
  IirState* iir = nullptr;
  FftPlanRecord* plan = nullptr;

  const int32_t statuses[] = {
      pending::FirCreate(&fir, taps, 4, nullptr),
      pending::FirProcess(buffer, buffer, 16, fir),
      pending::FirDestroy(fir),
      pending::IirCreate(&iir, taps, 1, nullptr),
      pending::IirProcess(buffer, buffer, 16, iir),
      pending::IirProcessInPlace(buffer, 16, iir),
      pending::IirDestroy(iir),
      pending::FftCreate(&plan, 4, FftScaleNone, 0),
      pending::RealFftTransform(buffer, buffer, plan, nullptr),
      pending::FftDestroy(plan),
  };
  for (int32_t status : statuses) EXPECT_LT(status, 0);
  pending::RealKernel(buffer, buffer);
  pending::RealKernelScaled(buffer, buffer, 2.0f);
  EXPECT_EQ(fir, nullptr);
  EXPECT_EQ(iir, nullptr);
  EXPECT_EQ(plan, nullptr);
  for (float v : buffer) EXPECT_EQ(v, sentinel);
}

}  // namespace
