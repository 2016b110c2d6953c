#include "dsp/core/aligned_alloc.h"
#include "dsp/core/dispatch_rows.h"
#include "dsp/core/fft_complex_forward.h"
#include "dsp/core/fft_complex_plan.h"
#include "dsp/core/fft_small_kernels.h"
#include "dsp/core/pending_operations.h"
#include "dsp/core/vector_ops.h"
#include "dsp/dsp.h"
#include "dsp/realfft_fir/fir_filter.h"
#include "dsp/realfft_fir/real_fft.h"
#include "dsp/realfft_fir/real_fft_kernels.h"

int32_t CpuVariantIndex = 0;

namespace {

template <typename Fn>
CpuVariantEntry Entry(Fn* fn) {
  return reinterpret_cast<CpuVariantEntry>(fn);
}

}  // namespace

// One function in every column.
#define SHARED(fn) {Entry(fn), Entry(fn), Entry(fn), Entry(fn)}
#define PER_COLUMN(name) \
  {Entry(column0::name), Entry(column1::name), Entry(column2::name), Entry(column3::name)}
// A small-kernel row: the kernels of orders 0 to 3.
#define KERNELS(k0, k1, k2, k3) {Entry(k0), Entry(k1), Entry(k2), Entry(k3)}

const CpuVariantEntry CpuVariantTable[CpuVariantRows][CpuVariantColumns] = {
    /*  0 AlignedFree         */ SHARED(column0::AlignedFree),
    /*  1 FirCreate           */ PER_COLUMN(FirCreate),
    /*  2 FirProcess          */ PER_COLUMN(FirProcess),
    /*  3 AlignedAllocFloats  */ SHARED(column0::AlignedAllocFloats),
    /*  4 FirDestroy          */ SHARED(column0::FirDestroy),
    /*  5 IirProcess          */ SHARED(pending::IirProcess),
    /*  6 ZeroFloats          */ PER_COLUMN(ZeroFloats),
    /*  7 IirDestroy          */ SHARED(pending::IirDestroy),
    /*  8 IirProcessInPlace   */ SHARED(pending::IirProcessInPlace),
    /*  9 IirCreate           */ SHARED(pending::IirCreate),
    /* 10 RealFftForward      */ PER_COLUMN(RealFftForward),
    /* 11 RealFftInverse      */ PER_COLUMN(RealFftInverse),
    /* 12 RealFftCreate       */ PER_COLUMN(RealFftCreate),
    /* 13 RealFftDestroy      */ SHARED(column0::RealFftDestroy),
    /* 14 ComplexFftDestroy   */ SHARED(column0::ComplexFftDestroy),
    /* 15 ComplexFftForward   */ PER_COLUMN(ComplexFftForward),
    /* 16 ComplexFftCreate    */ PER_COLUMN(ComplexFftCreate),
    // 17..32 real forward and inverse kernels; entry k is order k. RealFft1 and
    // RealFft1Scaled serve every column, columns 2 and 3 share their 2- and
    // 4-point builds.
    /* 17 column 0 forward        */ KERNELS(column0::RealFft1, column0::RealFft2,
                                             column0::RealFft4Forward, column0::RealFft8Forward),
    /* 18 column 0 forward scaled */ KERNELS(column0::RealFft1Scaled, column0::RealFft2Scaled,
                                             column0::RealFft4ForwardScaled,
                                             column0::RealFft8ForwardScaled),
    /* 19 column 1 forward        */ KERNELS(column0::RealFft1, column1::RealFft2,
                                             column1::RealFft4Forward, column1::RealFft8Forward),
    /* 20 column 1 forward scaled */ KERNELS(column0::RealFft1Scaled, column1::RealFft2Scaled,
                                             column1::RealFft4ForwardScaled,
                                             column1::RealFft8ForwardScaled),
    /* 21 column 2 forward        */ KERNELS(column0::RealFft1, column2::RealFft2,
                                             column2::RealFft4Forward, column2::RealFft8Forward),
    /* 22 column 2 forward scaled */ KERNELS(column0::RealFft1Scaled, column2::RealFft2Scaled,
                                             column2::RealFft4ForwardScaled,
                                             column2::RealFft8ForwardScaled),
    /* 23 column 3 forward        */ KERNELS(column0::RealFft1, column2::RealFft2,
                                             column2::RealFft4Forward, column3::RealFft8Forward),
    /* 24 column 3 forward scaled */ KERNELS(column0::RealFft1Scaled, column2::RealFft2Scaled,
                                             column2::RealFft4ForwardScaled,
                                             column3::RealFft8ForwardScaled),
    /* 25 column 0 inverse        */ KERNELS(column0::RealFft1, column0::RealFft2,
                                             column0::RealFft4Inverse, column0::RealFft8Inverse),
    /* 26 column 0 inverse scaled */ KERNELS(column0::RealFft1Scaled, column0::RealFft2Scaled,
                                             column0::RealFft4InverseScaled,
                                             column0::RealFft8InverseScaled),
    /* 27 column 1 inverse        */ KERNELS(column0::RealFft1, column1::RealFft2,
                                             column1::RealFft4Inverse, column1::RealFft8Inverse),
    /* 28 column 1 inverse scaled */ KERNELS(column0::RealFft1Scaled, column1::RealFft2Scaled,
                                             column1::RealFft4InverseScaled,
                                             column1::RealFft8InverseScaled),
    /* 29 column 2 inverse        */ KERNELS(column0::RealFft1, column2::RealFft2,
                                             column2::RealFft4Inverse, column2::RealFft8Inverse),
    /* 30 column 2 inverse scaled */ KERNELS(column0::RealFft1Scaled, column2::RealFft2Scaled,
                                             column2::RealFft4InverseScaled,
                                             column2::RealFft8InverseScaled),
    /* 31 column 3 inverse        */ KERNELS(column0::RealFft1, column2::RealFft2,
                                             column2::RealFft4Inverse, column3::RealFft8Inverse),
    /* 32 column 3 inverse scaled */ KERNELS(column0::RealFft1Scaled, column2::RealFft2Scaled,
                                             column2::RealFft4InverseScaled,
                                             column3::RealFft8InverseScaled),
    // 33..40 complex forward kernels; entry k is order k. Columns share builds
    // where their code is the same.
    /* 33 column 0 plain   */ KERNELS(column0::ComplexFft1, column0::ComplexFft2,
                                      column0::ComplexFft4, column0::ComplexFft8),
    /* 34 column 0 scaled  */ KERNELS(column0::ComplexFft1Scaled, column0::ComplexFft2Scaled,
                                      column0::ComplexFft4Scaled, column0::ComplexFft8Scaled),
    /* 35 column 1 plain   */ KERNELS(column0::ComplexFft1, column0::ComplexFft2,
                                      column1::ComplexFft4, column1::ComplexFft8),
    /* 36 column 1 scaled  */ KERNELS(column0::ComplexFft1Scaled, column0::ComplexFft2Scaled,
                                      column1::ComplexFft4Scaled, column1::ComplexFft8Scaled),
    /* 37 column 2 plain   */ KERNELS(column0::ComplexFft1, column2::ComplexFft2,
                                      column2::ComplexFft4, column2::ComplexFft8),
    /* 38 column 2 scaled  */ KERNELS(column2::ComplexFft1Scaled, column2::ComplexFft2Scaled,
                                      column2::ComplexFft4Scaled, column2::ComplexFft8Scaled),
    /* 39 column 3 plain   */ KERNELS(column0::ComplexFft1, column2::ComplexFft2,
                                      column2::ComplexFft4, column3::ComplexFft8),
    /* 40 column 3 scaled  */ KERNELS(column2::ComplexFft1Scaled, column2::ComplexFft2Scaled,
                                      column2::ComplexFft4Scaled, column3::ComplexFft8Scaled),
};
