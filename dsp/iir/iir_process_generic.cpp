// Column 0's IIR processing: the arithmetic inline, sample by sample.
#include "dsp/core/float_access.h"
#include "dsp/iir/iir_process.h"
#include "dsp/iir/iir_process_checks.h"

namespace {

// y = b0 x + d0, then d_k = (b(k+1) x - a(k+1) y) + d(k+1) for rising k; cell
// N is always 0, so the last cell needs no special case.
inline float OneSample(float x, const float* b, const float* a, float* d, int32_t n) {
  const float y = b[0] * x + d[0];
  for (int32_t k = 0; k < n; ++k) d[k] = (b[k + 1] * x - a[k + 1] * y) + d[k + 1];
  return y;
}

// Two samples per pass over the delay line.
void OrderN(const float* src, float* dst, int32_t len, IirState* state) {
  const int32_t n = state->order;
  const float* b = state->coefficients;
  const float* a = b + n;
  float* d = state->delayLine;
  if (n == 0) {
    for (int32_t i = 0; i < len; ++i) StoreF32(dst + i, b[0] * LoadF32(src + i));
    return;
  }
  int32_t i = 0;
  if (n >= 2) {
    for (; i + 2 <= len; i += 2) {
      const float x0 = LoadF32(src + i), x1 = LoadF32(src + i + 1);
      const float y0 = b[0] * x0 + d[0];
      const float y1 = ((b[0] * x1 + d[1]) + b[1] * x0) - a[1] * y0;
      for (int32_t j = 0; j + 2 <= n; ++j) {
        d[j] = (((b[j + 1] * x1 - a[j + 1] * y1) + b[j + 2] * x0) - a[j + 2] * y0) + d[j + 2];
      }
      d[n - 1] = b[n] * x1 - a[n] * y1;
      StoreF32(dst + i, y0);
      StoreF32(dst + i + 1, y1);
    }
  }
  for (; i < len; ++i) StoreF32(dst + i, OneSample(LoadF32(src + i), b, a, d, n));
}

// Every sample through the sections in turn: y = b0 x + d0,
// d0 = (b1 x + d1) - a1 y, d1 = b2 x + (0 - a2) y.
void Cascade(const float* src, float* dst, int32_t len, IirState* state) {
  const int32_t sections = state->order / 2;
  for (int32_t i = 0; i < len; ++i) {
    float x = LoadF32(src + i);
    const float* c = state->coefficients;
    float* d = state->delayLine;
    for (int32_t s = 0; s < sections; ++s, c += 5, d += 2) {
      const float y = c[0] * x + d[0];
      d[0] = (c[1] * x + d[1]) - c[3] * y;
      d[1] = c[2] * x + (0.0f - c[4]) * y;
      x = y;
    }
    StoreF32(dst + i, x);
  }
}

void Filter(const float* src, float* dst, int32_t len, IirState* state) {
  if (state->tag == IirTagOrderN) {
    OrderN(src, dst, len, state);
  } else {
    Cascade(src, dst, len, state);
  }
}

}  // namespace

namespace column0 {

int32_t IirProcessing::IirProcess(const float* src, float* dst, int32_t len, IirState* state) {
  return CheckedIirProcess<Filter>(src, dst, len, state);
}

int32_t IirProcessing::IirProcessInPlace(float* data, int32_t len, IirState* state) {
  return CheckedIirProcess<Filter>(data, data, len, state);
}

}  // namespace column0
