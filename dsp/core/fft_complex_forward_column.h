// ComplexFftForward of one of columns 1 to 3. Included once in each of those
// column namespaces, after fft_forward_front.h and pending_operations.h, with
// kThisColumn naming the column: orders 0..3 run the column's kernel rows,
// larger orders go to the column's own transform kernels.
//
// (No include guard: each inclusion instantiates another column.)

int32_t ComplexFftForward(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm,
                          const FftPlanRecord* plan, uint8_t* work) {
  return ForwardFront<kThisColumn, pending::SplitFftColumnTransform>(srcRe, srcIm, dstRe, dstIm,
                                                                     plan, work);
}
