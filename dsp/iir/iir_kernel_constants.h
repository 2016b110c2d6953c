// IirKernelConstants: the read-only constants of the IIR kernels of columns
// 1 to 3, nine 16-byte entries, one identical copy per column.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"

struct alignas(16) IirKernelConstantBlock {
  double s32Upper[2];        // 1: upper clamp of S32 and CS32 results of double-state kernels
  double s16Upper[2];        // 2: upper clamp of S16 and CS16 results of double-state kernels
  double s32Lower[2];        // 3: lower clamp of S32 and CS32 results
  double s16Lower[2];        // 4: lower clamp of S16 and CS16 results
  int64_t s16Limits64[2];    // 5: S16 limits of the float-state one-sample kernels
  double scaleBase[2];       // 6: 1.0, whose bit pattern the double scale factor starts from
  int32_t lastLaneMask[4];   // 7: keeps lane 3 of four numerator values
  int32_t upperPairMask[4];  // 8: keeps the second complex value of a pair
  int32_t s16Limits32[4];    // 9: S16 limits of the block recursions
};

static_assert(sizeof(IirKernelConstantBlock) == 9 * 16);

inline constexpr IirKernelConstantBlock IirKernelConstantValues = {
    {2147483647.0, 2147483647.0},
    {32767.0, 32767.0},
    {-2147483648.0, -2147483648.0},
    {-32768.0, -32768.0},
    {-32768, 32767},
    {1.0, 0.0},
    {0, 0, 0, -1},
    {0, 0, -1, -1},
    {-32768, 32767, 0, 0},
};

template <typename Column>
struct IirColumnConstants {
  static const IirKernelConstantBlock IirKernelConstants;
};

template <typename Column>
const IirKernelConstantBlock IirColumnConstants<Column>::IirKernelConstants =
    IirKernelConstantValues;

// Defined once, in the column's own files.
extern template struct IirColumnConstants<column1::Column>;
extern template struct IirColumnConstants<column2::Column>;
extern template struct IirColumnConstants<column3::Column>;
