#include "effectlib/kzorvosurr/render/surround_fold.h"

#include "effectlib/kzorvosurr/modules/float_lanes.h"

namespace {

// Each frame is read and written in the order of the one-by-one fold, so
// that folding in place gives its bits.
void FoldStereo(const float* const* in, float* const* out, int32_t n) {
  const float* const fl = in[0];
  const float* const fr = in[1];
  float* const sum = out[0];
  float* const difference = out[1];
  ForEachElement(n, [=]<typename T>(int32_t t) {
    const T l = Load<T>(fl + t), r = Load<T>(fr + t), g = Splat<T>(SurroundFoldStereoGain);
    Store(difference + t, (l - r) * g);
    Store(sum + t, (l + r) * g);
  });
}

// With the rear channels of 7.1 mixed into the surround pair first, each
// product added before the sum it joins: where two NaNs meet the operand
// order decides which comes out, and this is the order of the rendered
// output's bits.
template <bool kMixRear>
void FoldSurround(const float* const* in, float* const* out, int32_t n) {
  const float* const c[8] = {in[0], in[1], in[2], in[3], in[4], in[5], kMixRear ? in[6] : nullptr,
                             kMixRear ? in[7] : nullptr};
  float* const o[6] = {out[0], out[1], out[2], nullptr, out[4], out[5]};
  ForEachElement(n, [=]<typename T>(int32_t t) {
    const T g = Splat<T>(SurroundFoldGain);
    T ls = Load<T>(c[4] + t), rs = Load<T>(c[5] + t);
    if constexpr (kMixRear) {
      const T bl = ls, br = rs;
      ls = br * Splat<T>(SurroundFoldLeftFromBackRight) +
           (bl * Splat<T>(SurroundFoldLeftFromBackLeft) + Load<T>(c[6] + t));
      rs = br * Splat<T>(SurroundFoldRightFromBackRight) +
           (bl * Splat<T>(SurroundFoldRightFromBackLeft) + Load<T>(c[7] + t));
    }
    const T fl = Load<T>(c[0] + t), fr = Load<T>(c[1] + t);
    Store(o[5] + t, (ls - rs) * g);
    Store(o[4] + t, (ls + rs) * g);
    Store(o[1] + t, (fl - fr) * g);
    Store(o[0] + t, (fl + fr) * g + Load<T>(c[3] + t) * g);
    Store(o[2] + t, Load<T>(c[2] + t) * g);
  });
}

}  // namespace

void FoldSurroundChannels(const float* const* in, float* const* out, int32_t channels, int32_t frames) {
  if (channels == 2) {
    FoldStereo(in, out, frames);
  } else if (channels == 8) {
    FoldSurround<true>(in, out, frames);
  } else {
    FoldSurround<false>(in, out, frames);
  }
}
