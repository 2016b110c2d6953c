#include "dsp/core/aligned_alloc.h"
#include "dsp/core/dispatch_rows.h"
#include "dsp/core/fft_complex_column.h"
#include "dsp/core/fft_complex_forward.h"
#include "dsp/core/fft_complex_plan.h"
#include "dsp/core/fft_small_kernels.h"
#include "dsp/core/pending_operations.h"
#include "dsp/core/vector_ops.h"
#include "dsp/dsp.h"
#include "dsp/iir/iir_create.h"
#include "dsp/iir/iir_process.h"

int32_t CpuVariantIndex = 0;

namespace {

template <typename Fn>
CpuVariantEntry Entry(Fn* fn) {
  return reinterpret_cast<CpuVariantEntry>(fn);
}

}  // namespace

// One function in every column.
#define SHARED(fn) {Entry(fn), Entry(fn), Entry(fn), Entry(fn)}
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
}  // namespace

const CpuVariantEntry CpuVariantTable[CpuVariantRows][CpuVariantColumns] = {
    /*  0 AlignedFree         */ SHARED(column0::AlignedFree),
    /*  1 FirCreate           */ SHARED(pending::FirCreate),
    /*  2 FirProcess          */ SHARED(pending::FirProcess),
    /*  3 AlignedAllocFloats  */ SHARED(column0::AlignedAllocFloats),
    /*  4 FirDestroy          */ SHARED(pending::FirDestroy),
    /*  5 IirProcess          */ PER_COLUMN(IirProcessing::IirProcess),
    /*  6 ZeroFloats          */ PER_COLUMN(Vector::ZeroFloats),
    /*  7 IirDestroy          */ SHARED(column0::IirDestroy),
    /*  8 IirProcessInPlace   */ PER_COLUMN(IirProcessing::IirProcessInPlace),
    /*  9 IirCreate           */ PER_COLUMN(IirCreation::IirCreate),
    /* 10 RealFftForward      */ SHARED(pending::RealFftTransform),
    /* 11 RealFftInverse      */ SHARED(pending::RealFftTransform),
    /* 12 RealFftCreate       */ SHARED(pending::FftCreate),
    /* 13 RealFftDestroy      */ SHARED(pending::FftDestroy),
    /* 14 ComplexFftDestroy   */ SHARED(column0::ComplexFftDestroy),
    /* 15 ComplexFftForward   */ FFT_FRONT(ComplexFftForward),
    /* 16 ComplexFftCreate    */ FFT_FRONT(ComplexFftCreate),
    // 17..24 real forward kernels, plain and scaled, columns 0..3
    SHARED(pending::RealKernel), SHARED(pending::RealKernelScaled),
    SHARED(pending::RealKernel), SHARED(pending::RealKernelScaled),
    SHARED(pending::RealKernel), SHARED(pending::RealKernelScaled),
    SHARED(pending::RealKernel), SHARED(pending::RealKernelScaled),
    // 25..32 real inverse kernels
    SHARED(pending::RealKernel), SHARED(pending::RealKernelScaled),
    SHARED(pending::RealKernel), SHARED(pending::RealKernelScaled),
    SHARED(pending::RealKernel), SHARED(pending::RealKernelScaled),
    SHARED(pending::RealKernel), SHARED(pending::RealKernelScaled),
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
