// The complex plan maker and create call of one of columns 1 to 3. Included
// once in each of those column namespaces, after fft_plan_steps.h and
// pending_operations.h, and built with that column's zero fill. Orders 0..3
// are laid out as in every column; the tables of larger orders belong to the
// column's own transform kernels.
//
// (No include guard: each inclusion instantiates another column.)

int32_t SplitFftMakePlan(FftPlanRecord** out, int32_t order, int32_t scaleOption, int32_t hint) {
  return MakeSplitPlan<SizesOverSmallOrders<pending::SplitFftColumnPlanSizes>,
                       BuildOverSmallOrders<ZeroBytesChecked, pending::SplitFftColumnBuildPlan>>(
      out, order, scaleOption, hint);
}

int32_t ComplexFftCreate(FftPlanRecord** out, int32_t order, int32_t scaleOption, int32_t hint) {
  return CreateComplexPlan<SplitFftMakePlan>(out, order, scaleOption, hint);
}
