// A column-0 plan laid out by hand from the table builders, for testing the
// kernels apart from the plan maker: header, bit-reversal table and tables,
// with the scaling the test asks for.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "dsp/core/fft_plan_record.h"
#include "dsp/core/fft_tables.h"

// Up to order 10 the constructor fills a pair table and radix-4 twiddles; above that it asks for
// the table sizes, builds its own sine table and has the large-FFT builder lay everything out. The
// record holds raw pointers into the vectors owned here, which is why copying is deleted.
class TablePlan {
 public:
  TablePlan(int32_t order, int32_t scaleForward = 0, int32_t scaleInverse = 0, float factor = 0)
      : reverse_(size_t((int64_t{1} << order) / 4 + 1) + 8) {
    const int64_t n = int64_t{1} << order;
    plan_ = FftPlanRecord{};
    plan_.id = FftPlanIdComplex;
    plan_.order = order;
    plan_.scaleForward = scaleForward;
    plan_.scaleInverse = scaleInverse;
    plan_.scaleFactor = factor;
    plan_.bitReverseTable = reverse_.data();
    if (order <= 10) {
      // The size is in bytes, then divided into floats: order 10 gives 8256 bytes, or 2064 floats.
      // The 64 spare bytes leave room for Aligned to move the start forward.
      tables_.resize(size_t(8 * n + 64) / 4);
      plan_.twiddles = Aligned(tables_.data());
      column0::BuildBitReversePairs(order, reverse_.data());
      column0::BuildRadix4Twiddles(order, column0::SineTable1024, 10, plan_.twiddles);
      return;
    }
    int64_t planBytes = 0, scratchBytes = 0, workBytes = 0;
    column0::LargeFftTableSize(order, &planBytes, &scratchBytes, &workBytes);
    std::vector<float> sine(size_t(n / 4 + 1) + 8);
    column0::BuildSineTable(order, sine.data());
    tables_.resize(size_t(planBytes + 64) / 4);
    std::vector<float> temporary(size_t(scratchBytes + 64) / 4);
    column0::BuildLargeFftTables(&plan_, order, sine.data(), order,
                                 reinterpret_cast<uint8_t*>(Aligned(tables_.data())),
                                 reinterpret_cast<uint8_t*>(Aligned(temporary.data())));
    // Must follow the builder call, which receives the plan and its workBytes field. At order 10
    // and below this line is not reached and work_ stays empty.
    work_.resize(size_t(plan_.workBytes + 64) / 4);
  }
  TablePlan(const TablePlan&) = delete;
  TablePlan& operator=(const TablePlan&) = delete;

  const FftPlanRecord* Plan() const { return &plan_; }
  // The same tables under other scale fields.
  FftPlanRecord WithScale(int32_t scaleForward, int32_t scaleInverse, float factor) const {
    // Copies the pointers, not the tables, so the returned record must not outlive this object.
    FftPlanRecord plan = plan_;
    plan.scaleForward = scaleForward, plan.scaleInverse = scaleInverse, plan.scaleFactor = factor;
    return plan;
  }
  // plan->workBytes bytes at a 32-byte boundary.
  float* Work() { return plan_.workBytes > 0 ? Aligned(work_.data()) : nullptr; }

 private:
  // Rounds up to a multiple of 32: 0x1004 becomes 0x1020.
  static float* Aligned(float* p) {
    return reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(p) + 31) & ~uintptr_t{31});
  }

  FftPlanRecord plan_;
  std::vector<int32_t> reverse_;
  std::vector<float> tables_;
  std::vector<float> work_;
};
