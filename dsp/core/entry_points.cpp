// The public operations: each reads the column index anew and continues in
// its row of the dispatch table with the caller's arguments unchanged. They
// check nothing themselves.
#include "dsp/core/dispatch_row_types.h"
#include "dsp/dsp.h"

namespace {

// The build of the column the index names, as the row's type.
template <int32_t Row>
DispatchRowFunction<Row>* Build() {
  // Row and function type are fixed at compile time; only the column is looked up at run time.
  // With index 2, Build<RowFirProcess>() yields entry [2][2], column2::Fir::FirProcess.
  return TableFunction<Row>(CpuVariantIndex);
}

}  // namespace

// Allocation and release rows hold column 0's function in all columns, so a block can be freed
// after the column has changed.
void AlignedFree(void* block) { Build<RowAlignedFree>()(block); }

float* AlignedAllocFloats(int32_t count) { return Build<RowAlignedAllocFloats>()(count); }

int32_t ZeroFloats(float* destination, int32_t count) {
  return Build<RowZeroFloats>()(destination, count);
}

int32_t ComplexFftCreate(FftPlanRecord** out, int32_t order, int32_t scaleOption, int32_t hint) {
  return Build<RowComplexFftCreate>()(out, order, scaleOption, hint);
}

int32_t ComplexFftForward(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm,
                          const FftPlanRecord* plan, uint8_t* work) {
  // The plan has to come from ComplexFftCreate under the column now selected, since the build
  // called here reads that column's layout.
  return Build<RowComplexFftForward>()(srcRe, srcIm, dstRe, dstIm, plan, work);
}

int32_t ComplexFftDestroy(FftPlanRecord* plan) { return Build<RowComplexFftDestroy>()(plan); }

int32_t RealFftCreate(FftPlanRecord** out, int32_t order, int32_t scaleOption, int32_t hint) {
  return Build<RowRealFftCreate>()(out, order, scaleOption, hint);
}

int32_t RealFftForward(const float* src, float* dst, const FftPlanRecord* plan, uint8_t* work) {
  return Build<RowRealFftForward>()(src, dst, plan, work);
}

int32_t RealFftInverse(const float* src, float* dst, const FftPlanRecord* plan, uint8_t* work) {
  // Rows 10 and 11 have the same function type, so the row name alone keeps forward and inverse
  // apart.
  return Build<RowRealFftInverse>()(src, dst, plan, work);
}

int32_t RealFftDestroy(FftPlanRecord* plan) { return Build<RowRealFftDestroy>()(plan); }

int32_t FirCreate(FirState** out, const float* taps, int32_t tapCount, const float* delayLine) {
  return Build<RowFirCreate>()(out, taps, tapCount, delayLine);
}

int32_t FirProcess(const float* src, float* dst, int32_t length, FirState* state) {
  return Build<RowFirProcess>()(src, dst, length, state);
}

int32_t FirDestroy(FirState* state) { return Build<RowFirDestroy>()(state); }

int32_t IirCreate(IirState** out, const float* taps, int32_t order, const float* delayLine) {
  return Build<RowIirCreate>()(out, taps, order, delayLine);
}

int32_t IirProcess(const float* src, float* dst, int32_t length, IirState* state) {
  return Build<RowIirProcess>()(src, dst, length, state);
}

int32_t IirProcessInPlace(float* data, int32_t length, IirState* state) {
  // Uses a row of its own instead of calling IirProcess with equal source and destination.
  return Build<RowIirProcessInPlace>()(data, length, state);
}

// Row 7 is shared, so the same function destroys the state whichever column created it.
int32_t IirDestroy(IirState* state) { return Build<RowIirDestroy>()(state); }
