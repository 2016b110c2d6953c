/*
 * Looks up a transform plan by its point count, makes it on first demand and forwards the call to
 * it. Transform, PreparePlan and NullTransform share FindPlan, which may reorder plans and sizes,
 * so a slot index holds only until the next lookup.
 */
#include "effectlib/kzorvosurr/modules/fft_cache.h"

#include <new>
#include <utility>

namespace {

// Hits at the first five places leave the list as it is.
constexpr int32_t kMoveToFrontFrom = 5;

// floor(log2 n): the number of significant bits less one.
int32_t OrderOf(int32_t n) {
  // 8 is binary 1000, four bits, so its order is 3.
  int32_t bits = 0;
  for (uint32_t v = static_cast<uint32_t>(n); v != 0; v >>= 1) ++bits;
  return bits - 1;
}

// 2^order by repeated squaring in double precision.
int32_t PowerOfTwo(int32_t order) {
  double result = 1.0, square = 2.0;
  // For order 5 (binary 101), result becomes 2, square grows to 16, and the last step gives 32.
  for (int32_t e = order; e > 0; e >>= 1) {
    if ((e & 1) != 0) result *= square;
    square *= square;
  }
  return static_cast<int32_t>(result);
}

}  // namespace

FftCache::FftCache() {
  for (int32_t i = 0; i < FftCacheSizes; ++i) sizes[i] = 8 << i;
}

FftCache::~FftCache() { --useCount; }

FftPlan* FftCache::FindPlan(int32_t n) {
  int32_t i = 0;
  while (i < FftCacheSizes && sizes[i] != n) ++i;
  if (i == FftCacheSizes) return nullptr;

  if (plans[i] == nullptr) {
    std::unique_ptr<FftPlan> plan(new (std::nothrow) FftPlan);
    if (plan == nullptr) {
      constructionError = -1;
      return nullptr;
    }
    const int32_t order = OrderOf(n);
    if (order > 0 && order != plan->order) {
      plan->order = order;
      plan->size = PowerOfTwo(order);
      // Bit 0 only requests the record and work block; the plan's next Update makes them.
      plan->dirtyFlags |= 1;
    }
    plans[i] = std::move(plan);
  }

  if (i >= kMoveToFrontFrom) {
    std::unique_ptr<FftPlan> hit = std::move(plans[i]);
    // Runs downwards so that each entry moves on before its place is overwritten. A hit on 256 in
    // 8, 16, 32, 64, 128, 256 leaves 256, 8, 16, 32, 64, 128.
    for (int32_t k = i; k > 0; --k) {
      plans[k] = std::move(plans[k - 1]);
      sizes[k] = sizes[k - 1];
    }
    plans[0] = std::move(hit);
    sizes[0] = n;
    i = 0;
  }
  // The cache keeps ownership; reordering moves the owning pointers, not the plans.
  return plans[i].get();
}

int32_t FftCache::Transform(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm,
                            int32_t n) {
  FftPlan* plan = FindPlan(n);
  return plan != nullptr ? plan->Transform(srcRe, srcIm, dstRe, dstIm, n) : 0;
}

int32_t FftCache::PreparePlan(int32_t n) {
  FftPlan* plan = FindPlan(n);
  return plan != nullptr ? plan->Prepare() : -1;
}

int32_t FftCache::NullTransform(const float* srcRe, const float* srcIm, float* dstRe,
                                float* dstIm, int32_t n) {
  FftPlan* plan = FindPlan(n);
  return plan != nullptr ? plan->NullTransform(srcRe, srcIm, dstRe, dstIm, n) : 0;
}

int32_t FftCache::NullTransformInPlace(float* re, float* im, int32_t n) {
  return NullTransform(re, im, re, im, n);
}

int32_t FftCache::Update() { return 0; }
int32_t FftCache::UpdateTree() { return 0; }
