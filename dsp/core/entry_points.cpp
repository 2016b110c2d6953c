// The public operations: each reads the column index anew and continues in
// its row of the dispatch table with the caller's arguments unchanged. They
// check nothing themselves.
#include "dsp/core/dispatch_rows.h"
#include "dsp/dsp.h"

namespace {

// Fetches the current column's function for a row and restores the type that Entry removed. Fn
// must match the stored function's signature exactly; the compiler cannot check this, so a changed
// parameter in a build has to be repeated in its entry point here.
template <typename Fn>
Fn* Build(CpuVariantRow row) {
  // With CpuVariantIndex at 2, RowFirProcess reads entry [2][2], which is
  // column2::Fir::FirProcess.
  return reinterpret_cast<Fn*>(CpuVariantTable[row][CpuVariantIndex]);
}

}  // namespace

void AlignedFree(void* block) { Build<void(void*)>(RowAlignedFree)(block); }

// This row and RowAlignedFree hold the same function in every column, so a block can be freed
// after the index has changed.
float* AlignedAllocFloats(int32_t count) {
  return Build<float*(int32_t)>(RowAlignedAllocFloats)(count);
}

int32_t ZeroFloats(float* destination, int32_t count) {
  return Build<int32_t(float*, int32_t)>(RowZeroFloats)(destination, count);
}

// Column 0 continues in its own function, columns 1 to 3 in the ComplexFft front of their
// namespace.
int32_t ComplexFftCreate(FftPlanRecord** out, int32_t order, int32_t scaleOption, int32_t hint) {
  return Build<int32_t(FftPlanRecord**, int32_t, int32_t, int32_t)>(RowComplexFftCreate)(
      out, order, scaleOption, hint);
}

int32_t ComplexFftForward(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm,
                          const FftPlanRecord* plan, uint8_t* work) {
  return Build<int32_t(const float*, const float*, float*, float*, const FftPlanRecord*,
                       uint8_t*)>(RowComplexFftForward)(srcRe, srcIm, dstRe, dstIm, plan, work);
}

int32_t ComplexFftDestroy(FftPlanRecord* plan) {
  return Build<int32_t(FftPlanRecord*)>(RowComplexFftDestroy)(plan);
}

int32_t RealFftCreate(FftPlanRecord** out, int32_t order, int32_t scaleOption, int32_t hint) {
  return Build<int32_t(FftPlanRecord**, int32_t, int32_t, int32_t)>(RowRealFftCreate)(
      out, order, scaleOption, hint);
}

// The plan does not steer the dispatch: the index at this call picks the build, so it must still
// be the one under which the plan was created.
int32_t RealFftForward(const float* src, float* dst, const FftPlanRecord* plan, uint8_t* work) {
  return Build<int32_t(const float*, float*, const FftPlanRecord*, uint8_t*)>(RowRealFftForward)(
      src, dst, plan, work);
}

int32_t RealFftInverse(const float* src, float* dst, const FftPlanRecord* plan, uint8_t* work) {
  return Build<int32_t(const float*, float*, const FftPlanRecord*, uint8_t*)>(RowRealFftInverse)(
      src, dst, plan, work);
}

int32_t RealFftDestroy(FftPlanRecord* plan) {
  return Build<int32_t(FftPlanRecord*)>(RowRealFftDestroy)(plan);
}

int32_t FirCreate(FirState** out, const float* taps, int32_t tapCount, const float* delayLine) {
  return Build<int32_t(FirState**, const float*, int32_t, const float*)>(RowFirCreate)(
      out, taps, tapCount, delayLine);
}

int32_t FirProcess(const float* src, float* dst, int32_t length, FirState* state) {
  return Build<int32_t(const float*, float*, int32_t, FirState*)>(RowFirProcess)(src, dst, length,
                                                                                 state);
}

// The row is shared, so the same function releases a state whichever column created it.
int32_t FirDestroy(FirState* state) { return Build<int32_t(FirState*)>(RowFirDestroy)(state); }

int32_t IirCreate(IirState** out, const float* taps, int32_t order, const float* delayLine) {
  return Build<int32_t(IirState**, const float*, int32_t, const float*)>(RowIirCreate)(
      out, taps, order, delayLine);
}

int32_t IirProcess(const float* src, float* dst, int32_t length, IirState* state) {
  return Build<int32_t(const float*, float*, int32_t, IirState*)>(RowIirProcess)(src, dst, length,
                                                                                 state);
}

// In-place filtering has its own row and builds; it is not routed through IirProcess with equal
// pointers.
int32_t IirProcessInPlace(float* data, int32_t length, IirState* state) {
  return Build<int32_t(float*, int32_t, IirState*)>(RowIirProcessInPlace)(data, length, state);
}

int32_t IirDestroy(IirState* state) { return Build<int32_t(IirState*)>(RowIirDestroy)(state); }
