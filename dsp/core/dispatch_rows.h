// Row numbers of CpuVariantTable.
#pragma once

#include <cstdint>

enum CpuVariantRow : int32_t {
  RowAlignedFree = 0,
  RowFirCreate = 1,
  RowFirProcess = 2,
  RowAlignedAllocFloats = 3,
  RowFirDestroy = 4,
  RowIirProcess = 5,
  RowZeroFloats = 6,
  RowIirDestroy = 7,
  RowIirProcessInPlace = 8,
  RowIirCreate = 9,
  RowRealFftForward = 10,
  RowRealFftInverse = 11,
  RowRealFftCreate = 12,
  RowRealFftDestroy = 13,
  RowComplexFftDestroy = 14,
  RowComplexFftForward = 15,
  RowComplexFftCreate = 16,
  // Small-transform kernel rows of column c: base + 2c (plain), + 2c + 1
  // (scaled); entry k is the kernel of order k.
  RowRealForwardKernels = 17,
  RowRealInverseKernels = 25,
  RowComplexForwardKernels = 33,
};

inline constexpr int32_t SmallKernelRow(int32_t familyBase, int32_t column, bool scaled) {
  return familyBase + 2 * column + (scaled ? 1 : 0);
}
