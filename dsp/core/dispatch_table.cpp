/*
 * Defines the column index and the constant table of code pointers it selects from. Rows 0 to 16
 * each belong to one public operation and are subscripted by column; rows 17 to 40 hold the small
 * transform kernels, where the column is folded into the row number and the subscript is the
 * order, 0 to 3. The macros expand to four-entry brace lists and send each function through
 * TableEntry, which drops its signature only after checking it against the row. The entry points
 * restore that signature with TableFunction before they call, so both sides depend on the same row
 * numbering.
 */
#include "dsp/core/aligned_alloc.h"
#include "dsp/core/dispatch_row_types.h"
#include "dsp/core/fft_complex_column.h"
#include "dsp/core/fft_complex_forward.h"
#include "dsp/core/fft_complex_plan.h"
#include "dsp/core/fft_small_kernels.h"
#include "dsp/core/vector_ops.h"
#include "dsp/dsp.h"
#include "dsp/iir/iir_create.h"
#include "dsp/iir/iir_process.h"
#include "dsp/realfft_fir/fir_filter.h"
#include "dsp/realfft_fir/real_fft.h"
#include "dsp/realfft_fir/real_fft_kernels.h"

// Subscript into rows 0 to 16, read again on each public call, so a new value takes effect with
// the next operation, even for a plan or filter state that already exists. Because records are
// laid out for the column that made them, the value has to be settled before the first one is
// created. It is used without a range check: only 0 to 3 may be stored, and kCpuCodeRejected (-1)
// must not reach it. Starting at 0 selects the generic build until a selector runs.
int32_t CpuVariantIndex = 0;

// Each row is named, and every entry of it must have the row's function type
// (dispatch_row_types.h).
// One function in every column.
#define SHARED(row, fn) \
  {TableEntry<row>(fn), TableEntry<row>(fn), TableEntry<row>(fn), TableEntry<row>(fn)}
// One build per column, listed in column order because the position in the list is what
// CpuVariantIndex picks. The second argument is pasted behind each column's namespace, so it is a
// qualified name that all four must provide: Fir::FirCreate becomes column0::Fir::FirCreate
// through column3::Fir::FirCreate. FFT_FRONT differs in that column 0 has its function directly in
// the namespace.
#define PER_COLUMN(row, vector)                                        \
  {TableEntry<row>(column0::vector), TableEntry<row>(column1::vector), \
   TableEntry<row>(column2::vector), TableEntry<row>(column3::vector)}
// Columns 1 to 3 through their complex FFT fronts.
#define FFT_FRONT(row, name)                                                   \
  {TableEntry<row>(column0::name), TableEntry<row>(column1::ComplexFft::name), \
   TableEntry<row>(column2::ComplexFft::name), TableEntry<row>(column3::ComplexFft::name)}
// The small-kernel row of a family and column: the kernels of orders 0 to 3.
#define KERNELS(family, column, scaled, k0, k1, k2, k3)                                   \
  {TableEntry<SmallKernelRow(family, column, scaled)>(k0),                                \
   TableEntry<SmallKernelRow(family, column, scaled)>(k1),                                \
   TableEntry<SmallKernelRow(family, column, scaled)>(k2),                                \
   TableEntry<SmallKernelRow(family, column, scaled)>(k3)}

namespace {
// Values for the scaled argument of SmallKernelRow, which adds 0 for plain and 1 for scaled.
constexpr bool kPlain = false;
// Selects the second row of a pair: SmallKernelRow(RowRealInverseKernels, 2, kScaled) is 25 + 4 +
// 1 = 30, and (30 - 17) % 2 = 1 makes IsScaledKernelRow choose the scaled kernel type for it.
constexpr bool kScaled = true;
using Kernels0 = SmallFftKernels<column0::Column>;
using Kernels1 = SmallFftKernels<column1::Column>;
using Kernels2 = SmallFftKernels<column2::Column>;
using Kernels3 = SmallFftKernels<column3::Column>;
using Real0 = column0::RealFftKernels;
using Real1 = column1::RealFftKernels;
using Real2 = column2::RealFftKernels;
using Real3 = column3::RealFftKernels;
}  // namespace

// The order of the initializers alone places a row; the row argument of a macro only chooses the
// type to check. Rows of equal type, such as 10 and 11 or 19 and 21, would still compile if
// exchanged, and calls would then run the wrong function. Kernel rows borrow builds only from
// their own or a lower column, so no column is handed code built for a higher instruction set;
// keep that when sharing more. Example: the scaled complex kernel of order 3 for column 3 is in
// row 33 + 6 + 1 = 40, entry 3, Kernels3::ComplexFft8Scaled.
const CpuVariantEntry CpuVariantTable[CpuVariantRows][CpuVariantColumns] = {
    /*  0 */ SHARED(RowAlignedFree, column0::AlignedFree),
    /*  1 */ PER_COLUMN(RowFirCreate, Fir::FirCreate),
    /*  2 */ PER_COLUMN(RowFirProcess, Fir::FirProcess),
    /*  3 */ SHARED(RowAlignedAllocFloats, column0::AlignedAllocFloats),
    /*  4 */ SHARED(RowFirDestroy, column0::FirDestroy),
    /*  5 */ PER_COLUMN(RowIirProcess, IirProcessing::IirProcess),
    /*  6 */ PER_COLUMN(RowZeroFloats, Vector::ZeroFloats),
    /*  7 */ SHARED(RowIirDestroy, column0::IirDestroy),
    /*  8 */ PER_COLUMN(RowIirProcessInPlace, IirProcessing::IirProcessInPlace),
    /*  9 */ PER_COLUMN(RowIirCreate, IirCreation::IirCreate),
    /* 10 */ PER_COLUMN(RowRealFftForward, RealFft::RealFftForward),
    /* 11 */ PER_COLUMN(RowRealFftInverse, RealFft::RealFftInverse),
    /* 12 */ PER_COLUMN(RowRealFftCreate, RealFft::RealFftCreate),
    /* 13 */ SHARED(RowRealFftDestroy, column0::RealFftDestroy),
    /* 14 */ SHARED(RowComplexFftDestroy, column0::ComplexFftDestroy),
    /* 15 */ FFT_FRONT(RowComplexFftForward, ComplexFftForward),
    /* 16 */ FFT_FRONT(RowComplexFftCreate, ComplexFftCreate),
    // 17..32 real forward and inverse kernels; entry k is order k. RealFft1 and
    // RealFft1Scaled serve every column, columns 2 and 3 share their 2- and
    // 4-point builds.
    /* 17 */ KERNELS(RowRealForwardKernels, 0, kPlain, Real0::RealFft1, Real0::RealFft2,
                     Real0::RealFft4Forward, Real0::RealFft8Forward),
    /* 18 */ KERNELS(RowRealForwardKernels, 0, kScaled, Real0::RealFft1Scaled,
                     Real0::RealFft2Scaled, Real0::RealFft4ForwardScaled,
                     Real0::RealFft8ForwardScaled),
    /* 19 */ KERNELS(RowRealForwardKernels, 1, kPlain, Real0::RealFft1, Real1::RealFft2,
                     Real1::RealFft4Forward, Real1::RealFft8Forward),
    /* 20 */ KERNELS(RowRealForwardKernels, 1, kScaled, Real0::RealFft1Scaled,
                     Real1::RealFft2Scaled, Real1::RealFft4ForwardScaled,
                     Real1::RealFft8ForwardScaled),
    /* 21 */ KERNELS(RowRealForwardKernels, 2, kPlain, Real0::RealFft1, Real2::RealFft2,
                     Real2::RealFft4Forward, Real2::RealFft8Forward),
    /* 22 */ KERNELS(RowRealForwardKernels, 2, kScaled, Real0::RealFft1Scaled,
                     Real2::RealFft2Scaled, Real2::RealFft4ForwardScaled,
                     Real2::RealFft8ForwardScaled),
    /* 23 */ KERNELS(RowRealForwardKernels, 3, kPlain, Real0::RealFft1, Real2::RealFft2,
                     Real2::RealFft4Forward, Real3::RealFft8Forward),
    /* 24 */ KERNELS(RowRealForwardKernels, 3, kScaled, Real0::RealFft1Scaled,
                     Real2::RealFft2Scaled, Real2::RealFft4ForwardScaled,
                     Real3::RealFft8ForwardScaled),
    /* 25 */ KERNELS(RowRealInverseKernels, 0, kPlain, Real0::RealFft1, Real0::RealFft2,
                     Real0::RealFft4Inverse, Real0::RealFft8Inverse),
    /* 26 */ KERNELS(RowRealInverseKernels, 0, kScaled, Real0::RealFft1Scaled,
                     Real0::RealFft2Scaled, Real0::RealFft4InverseScaled,
                     Real0::RealFft8InverseScaled),
    /* 27 */ KERNELS(RowRealInverseKernels, 1, kPlain, Real0::RealFft1, Real1::RealFft2,
                     Real1::RealFft4Inverse, Real1::RealFft8Inverse),
    /* 28 */ KERNELS(RowRealInverseKernels, 1, kScaled, Real0::RealFft1Scaled,
                     Real1::RealFft2Scaled, Real1::RealFft4InverseScaled,
                     Real1::RealFft8InverseScaled),
    /* 29 */ KERNELS(RowRealInverseKernels, 2, kPlain, Real0::RealFft1, Real2::RealFft2,
                     Real2::RealFft4Inverse, Real2::RealFft8Inverse),
    /* 30 */ KERNELS(RowRealInverseKernels, 2, kScaled, Real0::RealFft1Scaled,
                     Real2::RealFft2Scaled, Real2::RealFft4InverseScaled,
                     Real2::RealFft8InverseScaled),
    /* 31 */ KERNELS(RowRealInverseKernels, 3, kPlain, Real0::RealFft1, Real2::RealFft2,
                     Real2::RealFft4Inverse, Real3::RealFft8Inverse),
    /* 32 */ KERNELS(RowRealInverseKernels, 3, kScaled, Real0::RealFft1Scaled,
                     Real2::RealFft2Scaled, Real2::RealFft4InverseScaled,
                     Real3::RealFft8InverseScaled),
    // 33..40 complex forward kernels; entry k is order k. Columns share builds
    // where their code is the same.
    /* 33 */ KERNELS(RowComplexForwardKernels, 0, kPlain, Kernels0::ComplexFft1,
                     Kernels0::ComplexFft2, Kernels0::ComplexFft4, Kernels0::ComplexFft8),
    /* 34 */ KERNELS(RowComplexForwardKernels, 0, kScaled, Kernels0::ComplexFft1Scaled,
                     Kernels0::ComplexFft2Scaled, Kernels0::ComplexFft4Scaled,
                     Kernels0::ComplexFft8Scaled),
    /* 35 */ KERNELS(RowComplexForwardKernels, 1, kPlain, Kernels0::ComplexFft1,
                     Kernels0::ComplexFft2, Kernels1::ComplexFft4, Kernels1::ComplexFft8),
    /* 36 */ KERNELS(RowComplexForwardKernels, 1, kScaled, Kernels0::ComplexFft1Scaled,
                     Kernels0::ComplexFft2Scaled, Kernels1::ComplexFft4Scaled,
                     Kernels1::ComplexFft8Scaled),
    /* 37 */ KERNELS(RowComplexForwardKernels, 2, kPlain, Kernels0::ComplexFft1,
                     Kernels2::ComplexFft2, Kernels2::ComplexFft4, Kernels2::ComplexFft8),
    /* 38 */ KERNELS(RowComplexForwardKernels, 2, kScaled, Kernels2::ComplexFft1Scaled,
                     Kernels2::ComplexFft2Scaled, Kernels2::ComplexFft4Scaled,
                     Kernels2::ComplexFft8Scaled),
    /* 39 */ KERNELS(RowComplexForwardKernels, 3, kPlain, Kernels0::ComplexFft1,
                     Kernels2::ComplexFft2, Kernels2::ComplexFft4, Kernels3::ComplexFft8),
    /* 40 */ KERNELS(RowComplexForwardKernels, 3, kScaled, Kernels2::ComplexFft1Scaled,
                     Kernels2::ComplexFft2Scaled, Kernels2::ComplexFft4Scaled,
                     Kernels3::ComplexFft8Scaled),
};
