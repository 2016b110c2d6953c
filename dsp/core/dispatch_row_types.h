// The function type of every row of CpuVariantTable. The table takes into a
// row only functions of the row's type, and the code that calls through a row
// reads its entries as that type, so a function of another signature in any
// row or column does not compile.
#pragma once

#include <cstdint>
#include <type_traits>

#include "dsp/core/dispatch_rows.h"
#include "dsp/core/fft_small_kernels.h"
#include "dsp/dsp.h"
#include "dsp/realfft_fir/real_fft_kernels.h"

// Defined for rows 0 to 40 only.
template <int32_t Row>
struct DispatchRowType;

template <int32_t Row>
using DispatchRowFunction = typename DispatchRowType<Row>::type;

// The table's code pointer for fn, which must have the row's type.
template <int32_t Row>
CpuVariantEntry TableEntry(DispatchRowFunction<Row>* fn) {
  return reinterpret_cast<CpuVariantEntry>(fn);
}

// The function at [Row][index] (index: the column; in rows 17 to 40 the
// order), as the row's type.
template <int32_t Row>
DispatchRowFunction<Row>* TableFunction(int32_t index) {
  return reinterpret_cast<DispatchRowFunction<Row>*>(CpuVariantTable[Row][index]);
}

// Rows 0 to 16: the type of the public operation.
#define DISPATCH_OPERATION_ROW(operation) \
  template <>                             \
  struct DispatchRowType<Row##operation> { using type = decltype(::operation); }
DISPATCH_OPERATION_ROW(AlignedFree);
DISPATCH_OPERATION_ROW(FirCreate);
DISPATCH_OPERATION_ROW(FirProcess);
DISPATCH_OPERATION_ROW(AlignedAllocFloats);
DISPATCH_OPERATION_ROW(FirDestroy);
DISPATCH_OPERATION_ROW(IirProcess);
DISPATCH_OPERATION_ROW(ZeroFloats);
DISPATCH_OPERATION_ROW(IirDestroy);
DISPATCH_OPERATION_ROW(IirProcessInPlace);
DISPATCH_OPERATION_ROW(IirCreate);
DISPATCH_OPERATION_ROW(RealFftForward);
DISPATCH_OPERATION_ROW(RealFftInverse);
DISPATCH_OPERATION_ROW(RealFftCreate);
DISPATCH_OPERATION_ROW(RealFftDestroy);
DISPATCH_OPERATION_ROW(ComplexFftDestroy);
DISPATCH_OPERATION_ROW(ComplexFftForward);
DISPATCH_OPERATION_ROW(ComplexFftCreate);
#undef DISPATCH_OPERATION_ROW

// Rows 17 to 40: the kernels of the row's family, the scaled ones in the
// second row of each pair (SmallKernelRow). The families start 8 rows apart,
// so the scaled rows are those an odd count of rows after row 17.
inline constexpr bool IsScaledKernelRow(int32_t row) {
  return (row - RowRealForwardKernels) % 2 == 1;
}

template <int32_t Row>
  requires(Row >= RowRealForwardKernels && Row < RowComplexForwardKernels)
struct DispatchRowType<Row>
    : std::remove_pointer<
          std::conditional_t<IsScaledKernelRow(Row), RealFftKernelScaled, RealFftKernel>> {};

template <int32_t Row>
  requires(Row >= RowComplexForwardKernels && Row < CpuVariantRows)
struct DispatchRowType<Row>
    : std::remove_pointer<
          std::conditional_t<IsScaledKernelRow(Row), SmallFftKernelScaled, SmallFftKernel>> {};
