#include "dsp/core/aligned_alloc.h"
#include "dsp/core/dispatch_rows.h"
#include "dsp/core/fft_complex_plan.h"
#include "dsp/core/pending_operations.h"
#include "dsp/core/vector_ops.h"
#include "dsp/dsp.h"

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

const CpuVariantEntry CpuVariantTable[CpuVariantRows][CpuVariantColumns] = {
    /*  0 AlignedFree         */ SHARED(column0::AlignedFree),
    /*  1 FirCreate           */ SHARED(pending::FirCreate),
    /*  2 FirProcess          */ SHARED(pending::FirProcess),
    /*  3 AlignedAllocFloats  */ SHARED(column0::AlignedAllocFloats),
    /*  4 FirDestroy          */ SHARED(pending::FirDestroy),
    /*  5 IirProcess          */ SHARED(pending::IirProcess),
    /*  6 ZeroFloats          */ PER_COLUMN(ZeroFloats),
    /*  7 IirDestroy          */ SHARED(pending::IirDestroy),
    /*  8 IirProcessInPlace   */ SHARED(pending::IirProcessInPlace),
    /*  9 IirCreate           */ SHARED(pending::IirCreate),
    /* 10 RealFftForward      */ SHARED(pending::RealFftTransform),
    /* 11 RealFftInverse      */ SHARED(pending::RealFftTransform),
    /* 12 RealFftCreate       */ SHARED(pending::FftCreate),
    /* 13 RealFftDestroy      */ SHARED(pending::FftDestroy),
    /* 14 ComplexFftDestroy   */ SHARED(column0::ComplexFftDestroy),
    /* 15 ComplexFftForward   */ SHARED(pending::ComplexFftForward),
    /* 16 ComplexFftCreate    */ PER_COLUMN(ComplexFftCreate),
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
    // 33..40 complex forward kernels
    SHARED(pending::ComplexKernel), SHARED(pending::ComplexKernelScaled),
    SHARED(pending::ComplexKernel), SHARED(pending::ComplexKernelScaled),
    SHARED(pending::ComplexKernel), SHARED(pending::ComplexKernelScaled),
    SHARED(pending::ComplexKernel), SHARED(pending::ComplexKernelScaled),
};
