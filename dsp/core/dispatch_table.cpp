/*
 * Holds the current dispatch column and the constant table of function pointers through which the
 * library reaches its builds. Rows 0 to 16 hold one operation each and are indexed by column, so
 * an entry point reads its row at CpuVariantIndex. Rows 17 to 40 hold the small transform kernels:
 * there the column is already part of the row number, and the second index is the order. Writing
 * the index redirects later calls through the first group, while the table itself stays as it is.
 */
#include "dsp/core/aligned_alloc.h"
#include "dsp/core/dispatch_rows.h"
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

// Initialized with a constant, so code that runs while other globals are being constructed already
// finds column 0. The columns run from 0 to 3, and the entry points use this value as a subscript
// without a range check, so whoever writes it must keep to that range. It is a plain int32_t, so a
// write must not overlap with library calls on other threads.
int32_t CpuVariantIndex = 0;

namespace {

// Erases the signature of a function so that operations with different parameters fit in one
// table. Fn is deduced from the argument, which must therefore name a single free function or
// static member function; an overloaded name would leave the type undecided.
template <typename Fn>
CpuVariantEntry Entry(Fn* fn) {
  // The language lets a function pointer be converted to another function pointer type and back
  // without loss, but calling it through the wrong type is undefined. Callers must restore the
  // exact signature first.
  return reinterpret_cast<CpuVariantEntry>(fn);
}

}  // namespace

// One function in every column.
#define SHARED(fn) {Entry(fn), Entry(fn), Entry(fn), Entry(fn)}
// The argument is pasted after each column's namespace, so it is written without one:
// Vector::ZeroFloats becomes column0::Vector::ZeroFloats up to column3::Vector::ZeroFloats. All
// four namespaces must therefore offer that name. The order inside the braces is the column
// number, so swapping two entries would run one column's code under another's index.
#define PER_COLUMN(vector) \
  {Entry(column0::vector), Entry(column1::vector), Entry(column2::vector), Entry(column3::vector)}
// Columns 1 to 3 through their complex FFT fronts.
#define FFT_FRONT(name)                                                          \
  {Entry(column0::name), Entry(column1::ComplexFft::name), Entry(column2::ComplexFft::name), \
   Entry(column3::ComplexFft::name)}
// A small-kernel row: the kernels of orders 0 to 3.
#define KERNELS(k0, k1, k2, k3) {Entry(k0), Entry(k1), Entry(k2), Entry(k3)}

namespace {
using Kernels0 = SmallFftKernels<column0::Column>;
using Kernels1 = SmallFftKernels<column1::Column>;
using Kernels2 = SmallFftKernels<column2::Column>;
using Kernels3 = SmallFftKernels<column3::Column>;
using Real0 = column0::RealFftKernels;
using Real1 = column1::RealFftKernels;
using Real2 = column2::RealFftKernels;
using Real3 = column3::RealFftKernels;
}  // namespace

// Only position ties a function to its number, so the rows must follow CpuVariantRow.
// SmallKernelRow finds a kernel row: real forward, column 2, scaled gives 17 + 2 * 2 + 1 = 22, and
// entry 3 there is column 2's RealFft8ForwardScaled. Forward and inverse rows name the same 1- and
// 2-point real kernels, since transforms that short have no twiddle whose sign could differ. Among
// the kernels, columns 2 and 3 differ at 8 points only. Allocation, free and destroy rows are
// shared, so releasing something does not depend on the current index.
const CpuVariantEntry CpuVariantTable[CpuVariantRows][CpuVariantColumns] = {
    /*  0 AlignedFree         */ SHARED(column0::AlignedFree),
    /*  1 FirCreate           */ PER_COLUMN(Fir::FirCreate),
    /*  2 FirProcess          */ PER_COLUMN(Fir::FirProcess),
    /*  3 AlignedAllocFloats  */ SHARED(column0::AlignedAllocFloats),
    /*  4 FirDestroy          */ SHARED(column0::FirDestroy),
    /*  5 IirProcess          */ PER_COLUMN(IirProcessing::IirProcess),
    /*  6 ZeroFloats          */ PER_COLUMN(Vector::ZeroFloats),
    /*  7 IirDestroy          */ SHARED(column0::IirDestroy),
    /*  8 IirProcessInPlace   */ PER_COLUMN(IirProcessing::IirProcessInPlace),
    /*  9 IirCreate           */ PER_COLUMN(IirCreation::IirCreate),
    /* 10 RealFftForward      */ PER_COLUMN(RealFft::RealFftForward),
    /* 11 RealFftInverse      */ PER_COLUMN(RealFft::RealFftInverse),
    /* 12 RealFftCreate       */ PER_COLUMN(RealFft::RealFftCreate),
    /* 13 RealFftDestroy      */ SHARED(column0::RealFftDestroy),
    /* 14 ComplexFftDestroy   */ SHARED(column0::ComplexFftDestroy),
    /* 15 ComplexFftForward   */ FFT_FRONT(ComplexFftForward),
    /* 16 ComplexFftCreate    */ FFT_FRONT(ComplexFftCreate),
    // 17..32 real forward and inverse kernels; entry k is order k. RealFft1 and
    // RealFft1Scaled serve every column, columns 2 and 3 share their 2- and
    // 4-point builds.
    /* 17 column 0 forward        */ KERNELS(Real0::RealFft1, Real0::RealFft2,
                                             Real0::RealFft4Forward, Real0::RealFft8Forward),
    /* 18 column 0 forward scaled */ KERNELS(Real0::RealFft1Scaled, Real0::RealFft2Scaled,
                                             Real0::RealFft4ForwardScaled,
                                             Real0::RealFft8ForwardScaled),
    /* 19 column 1 forward        */ KERNELS(Real0::RealFft1, Real1::RealFft2,
                                             Real1::RealFft4Forward, Real1::RealFft8Forward),
    /* 20 column 1 forward scaled */ KERNELS(Real0::RealFft1Scaled, Real1::RealFft2Scaled,
                                             Real1::RealFft4ForwardScaled,
                                             Real1::RealFft8ForwardScaled),
    /* 21 column 2 forward        */ KERNELS(Real0::RealFft1, Real2::RealFft2,
                                             Real2::RealFft4Forward, Real2::RealFft8Forward),
    /* 22 column 2 forward scaled */ KERNELS(Real0::RealFft1Scaled, Real2::RealFft2Scaled,
                                             Real2::RealFft4ForwardScaled,
                                             Real2::RealFft8ForwardScaled),
    /* 23 column 3 forward        */ KERNELS(Real0::RealFft1, Real2::RealFft2,
                                             Real2::RealFft4Forward, Real3::RealFft8Forward),
    /* 24 column 3 forward scaled */ KERNELS(Real0::RealFft1Scaled, Real2::RealFft2Scaled,
                                             Real2::RealFft4ForwardScaled,
                                             Real3::RealFft8ForwardScaled),
    /* 25 column 0 inverse        */ KERNELS(Real0::RealFft1, Real0::RealFft2,
                                             Real0::RealFft4Inverse, Real0::RealFft8Inverse),
    /* 26 column 0 inverse scaled */ KERNELS(Real0::RealFft1Scaled, Real0::RealFft2Scaled,
                                             Real0::RealFft4InverseScaled,
                                             Real0::RealFft8InverseScaled),
    /* 27 column 1 inverse        */ KERNELS(Real0::RealFft1, Real1::RealFft2,
                                             Real1::RealFft4Inverse, Real1::RealFft8Inverse),
    /* 28 column 1 inverse scaled */ KERNELS(Real0::RealFft1Scaled, Real1::RealFft2Scaled,
                                             Real1::RealFft4InverseScaled,
                                             Real1::RealFft8InverseScaled),
    /* 29 column 2 inverse        */ KERNELS(Real0::RealFft1, Real2::RealFft2,
                                             Real2::RealFft4Inverse, Real2::RealFft8Inverse),
    /* 30 column 2 inverse scaled */ KERNELS(Real0::RealFft1Scaled, Real2::RealFft2Scaled,
                                             Real2::RealFft4InverseScaled,
                                             Real2::RealFft8InverseScaled),
    /* 31 column 3 inverse        */ KERNELS(Real0::RealFft1, Real2::RealFft2,
                                             Real2::RealFft4Inverse, Real3::RealFft8Inverse),
    /* 32 column 3 inverse scaled */ KERNELS(Real0::RealFft1Scaled, Real2::RealFft2Scaled,
                                             Real2::RealFft4InverseScaled,
                                             Real3::RealFft8InverseScaled),
    // 33..40 complex forward kernels; entry k is order k. Columns share builds
    // where their code is the same.
    /* 33 column 0 plain   */ KERNELS(Kernels0::ComplexFft1, Kernels0::ComplexFft2,
                                      Kernels0::ComplexFft4, Kernels0::ComplexFft8),
    /* 34 column 0 scaled  */ KERNELS(Kernels0::ComplexFft1Scaled, Kernels0::ComplexFft2Scaled,
                                      Kernels0::ComplexFft4Scaled, Kernels0::ComplexFft8Scaled),
    /* 35 column 1 plain   */ KERNELS(Kernels0::ComplexFft1, Kernels0::ComplexFft2,
                                      Kernels1::ComplexFft4, Kernels1::ComplexFft8),
    /* 36 column 1 scaled  */ KERNELS(Kernels0::ComplexFft1Scaled, Kernels0::ComplexFft2Scaled,
                                      Kernels1::ComplexFft4Scaled, Kernels1::ComplexFft8Scaled),
    /* 37 column 2 plain   */ KERNELS(Kernels0::ComplexFft1, Kernels2::ComplexFft2,
                                      Kernels2::ComplexFft4, Kernels2::ComplexFft8),
    /* 38 column 2 scaled  */ KERNELS(Kernels2::ComplexFft1Scaled, Kernels2::ComplexFft2Scaled,
                                      Kernels2::ComplexFft4Scaled, Kernels2::ComplexFft8Scaled),
    /* 39 column 3 plain   */ KERNELS(Kernels0::ComplexFft1, Kernels2::ComplexFft2,
                                      Kernels2::ComplexFft4, Kernels3::ComplexFft8),
    /* 40 column 3 scaled  */ KERNELS(Kernels2::ComplexFft1Scaled, Kernels2::ComplexFft2Scaled,
                                      Kernels2::ComplexFft4Scaled, Kernels3::ComplexFft8Scaled),
};
