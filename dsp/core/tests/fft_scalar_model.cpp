#include "dsp/core/tests/fft_scalar_model.h"

#include <bit>
#include <vector>

#include "dsp/core/fft_tables.h"

namespace fft_scalar_model {
namespace {

struct P {
  float re;
  float im;
};

P Add(P a, P b) { return {a.re + b.re, a.im + b.im}; }
P Sub(P a, P b) { return {a.re - b.re, a.im - b.im}; }
// x (c, s), s holding -sin.
P Mul(P x, float c, float s) { return {x.re * c - x.im * s, x.im * c + x.re * s}; }
// -i x
P Rotate(P x) { return {x.im, -x.re}; }

// Outputs a + c, b - i d, a - c, b + i d.
void Butterfly(P& x0, P& x1, P& x2, P& x3) {
  const P a = Add(x0, x1), b = Sub(x0, x1), c = Add(x2, x3), d = Sub(x2, x3);
  x0 = Add(a, c);
  x1 = {b.re + d.im, b.im - d.re};
  x2 = Sub(a, c);
  x3 = {b.re - d.im, b.im + d.re};
}

// The radix-2 butterflies of eight points, sum[k] = u[k] + v[k] w8^k and
// difference[k] = u[k] - v[k] w8^k, k = 0..3, with g = cos(pi/4) and h =
// -sin(pi/4) as stored; the outputs may be the inputs.
void EightPoint(const P* u, const P* v, float g, float h, P* sum, P* difference) {
  const P t[4] = {v[0],
                  {(v[1].re + v[1].im) * g, (v[1].im - v[1].re) * g},
                  Rotate(v[2]),
                  {(v[3].re - v[3].im) * h, (v[3].re + v[3].im) * h}};
  for (int32_t k = 0; k < 4; ++k) {
    const P a = u[k];
    sum[k] = Add(a, t[k]), difference[k] = Sub(a, t[k]);
  }
}

// Radix-4 stage of span `span` over n points with the Radix4Twiddles w for n.
void Radix4Stage(P* x, int64_t n, int64_t span, const float* w) {
  const int64_t q = span / 4;
  for (int64_t g = 0; g < n; g += span) {
    for (int64_t j = 0; j < q; ++j) {
      P* y = x + g + j;
      P x1 = y[q], x2 = y[2 * q], x3 = y[3 * q];
      if (j != 0) {
        const float* e = w + 6 * (j * (n / span));
        x1 = Mul(x1, e[2], e[3]);
        x2 = Mul(x2, e[0], e[1]);
        x3 = Mul(x3, e[4], e[5]);
      }
      Butterfly(y[0], x1, x2, x3);
      y[q] = x1, y[2 * q] = x2, y[3 * q] = x3;
    }
  }
}

// The split-array passes: radix-4 spans 4, 16, ..., then for odd log2 n a
// radix-2 pass of span n reading only the first quarter of the table.
void SplitPasses(P* x, int64_t n, const float* w) {
  for (int64_t span = 4; span <= n; span *= 4) Radix4Stage(x, n, span, w);
  if ((std::countr_zero(uint64_t(n)) & 1) == 0) return;
  const int64_t half = n / 2, quarter = n / 4;
  for (int64_t k = 0; k < half; ++k) {
    P v = x[k + half];
    if (k == quarter) {
      v = Rotate(v);
    } else if (k > quarter) {
      v = Rotate(Mul(v, w[6 * (k - quarter)], w[6 * (k - quarter) + 1]));
    } else if (k != 0) {
      v = Mul(v, w[6 * k], w[6 * k + 1]);
    }
    const P u = x[k];
    x[k] = Add(u, v), x[k + half] = Sub(u, v);
  }
}

// The interleaved passes of the four-step columns: span 4, for odd log2 n a
// radix-2 span-8 stage by the eighth-turn twiddles, then radix-4 stages.
void InterleavedPasses(P* x, int64_t n, const float* w) {
  Radix4Stage(x, n, 4, w);
  int64_t span = 16;
  if ((std::countr_zero(uint64_t(n)) & 1) != 0) {
    const float g = w[6 * (n / 8)], h = w[6 * (n / 8) + 1];
    for (P* u = x; u < x + n; u += 8) EightPoint(u, u + 4, g, h, u, u + 4);
    span = 32;
  }
  for (; span <= n; span *= 4) Radix4Stage(x, n, span, w);
}

void Scale(const FftPlanRecord* plan, P* x, int64_t n) {
  if (plan->scaleForward == 0) return;
  for (int64_t i = 0; i < n; ++i) x[i] = {x[i].re * plan->scaleFactor, x[i].im * plan->scaleFactor};
}

// n/a transforms of a points into one of n: every butterfly multiplies. The
// library walks each pass in strips of positions; the butterflies of a pass
// touch disjoint points, so this plain order gives the same bits.
void Combine(P* x, int64_t n, int64_t a, const float* t) {
  for (int64_t sub = a; sub < n; sub *= 2) {
    const int64_t half = sub / 2, step = n / (2 * sub);
    for (int64_t z = 0; z < n; z += 2 * sub) {
      P* u = x + z;
      P* v = u + sub;
      for (int64_t m = 0; m < half; ++m) {
        const float c = t[2 * m * step], s = t[2 * m * step + 1];
        const P v0 = Mul(v[m], c, s), v1 = Rotate(Mul(v[m + half], c, s));
        const P u0 = u[m], u1 = u[m + half];
        u[m] = Add(u0, v0), v[m] = Sub(u0, v0);
        u[m + half] = Add(u1, v1), v[m + half] = Sub(u1, v1);
      }
    }
  }
}

void BlocksCombined(const FftPlanRecord* plan, P* x, int64_t n) {
  for (int64_t b = 0; b < n; b += 1024) {
    SplitPasses(x + b, 1024, plan->twiddles);
    Scale(plan, x + b, 1024);
  }
  Combine(x, n, 1024, plan->combineTwiddles);
}

void FourStep(const FftPlanRecord* plan, P* x, int32_t order, int32_t depth) {
  const int32_t a = column0::FourStepTable[order];
  const int64_t rows = int64_t{1} << a;
  const int32_t columnOrder = order - a;
  const int64_t columns = int64_t{1} << columnOrder;
  for (int64_t r = 0; r < rows; ++r) {
    P* row = x + r * columns;
    if (columnOrder <= 10) {
      SplitPasses(row, columns, plan->twiddles);
      Scale(plan, row, columns);
    } else if (column0::FourStepTable[columnOrder] != 0) {
      FourStep(plan, row, columnOrder, depth + 1);
    } else {
      BlocksCombined(plan, row, columns);
    }
  }
  std::vector<P> column(static_cast<size_t>(rows));
  for (int64_t i = 0; i < columns; ++i) {
    const float* cross = plan->crossTwiddles[depth] + 8 * (i / 4) * rows + 2 * (i % 4);
    for (int64_t j = 0; j < rows; ++j) {
      column[size_t(j)] = Mul(x[j * columns + i], cross[8 * j], cross[8 * j + 1]);
    }
    InterleavedPasses(column.data(), rows, plan->columnTwiddles[depth]);
    for (int64_t k = 0; k < rows; ++k) x[k * columns + i] = column[size_t(k)];
  }
}

// The fixed kernels of 1 to 8 points; the scaled forms multiply the
// first-stage sums and differences.
P First(const FftPlanRecord* plan, P v) {
  return plan->scaleForward != 0 ? P{v.re * plan->scaleFactor, v.im * plan->scaleFactor} : v;
}

void FourPoint(const FftPlanRecord* plan, P y0, P y1, P y2, P y3, P* out) {
  const P p = First(plan, Add(y0, y2)), q = First(plan, Sub(y0, y2));
  const P r = First(plan, Add(y1, y3)), d = First(plan, Sub(y1, y3));
  out[0] = Add(p, r);
  out[1] = {q.re + d.im, q.im - d.re};
  out[2] = Sub(p, r);
  out[3] = {q.re - d.im, q.im + d.re};
}

void Small(const FftPlanRecord* plan, const P* x, P* y) {
  switch (plan->order) {
    case 0: y[0] = First(plan, x[0]); return;
    case 1: y[0] = First(plan, Add(x[0], x[1])), y[1] = First(plan, Sub(x[0], x[1])); return;
    case 2: FourPoint(plan, x[0], x[1], x[2], x[3], y); return;
    default: {
      const float c = std::bit_cast<float>(0x3F3504F3u), minusC = std::bit_cast<float>(0xBF3504F3u);
      P e[4], o[4];
      FourPoint(plan, x[0], x[2], x[4], x[6], e);
      FourPoint(plan, x[1], x[3], x[5], x[7], o);
      EightPoint(e, o, c, minusC, y, y + 4);
    }
  }
}

int64_t Reverse(int64_t i, int32_t bits) {
  int64_t r = 0;
  for (int32_t b = 0; b < bits; ++b) r |= ((i >> b) & 1) << (bits - 1 - b);
  return r;
}

}  // namespace

void Forward(const FftPlanRecord* plan, const float* srcRe, const float* srcIm, float* dstRe,
             float* dstIm) {
  const int32_t order = plan->order;
  const int64_t n = int64_t{1} << order;
  std::vector<P> x(static_cast<size_t>(n));
  if (order <= 3) {
    std::vector<P> in(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) in[size_t(i)] = {srcRe[i], srcIm[i]};
    Small(plan, in.data(), x.data());
  } else {
    for (int64_t i = 0; i < n; ++i) x[size_t(Reverse(i, order))] = {srcRe[i], srcIm[i]};
    if (order <= 10) {
      SplitPasses(x.data(), n, plan->twiddles);
      Scale(plan, x.data(), n);
    } else if (column0::FourStepTable[order] != 0) {
      FourStep(plan, x.data(), order, 0);
    } else {
      BlocksCombined(plan, x.data(), n);
    }
  }
  for (int64_t i = 0; i < n; ++i) dstRe[i] = x[size_t(i)].re, dstIm[i] = x[size_t(i)].im;
}

}  // namespace fft_scalar_model
