#include "tools/filter_tables/portable_math.h"

#include <cmath>

namespace portable {

namespace {

// pi/2 in three parts, each exact in few enough bits that k x part is exact
// for the k the generator meets (Cody and Waite's reduction).
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;

constexpr double kLn2Hi = 6.93147180369123816490e-01;  // exact in 32 bits
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700e+00;

// The Taylor series of sin r (first term r, k0 = 1) or cos r (first term 1,
// k0 = 0) for |r| <= pi/4: term n + 1 is -term n r^2 / ((k + 1)(k + 2)) with
// k = k0 + 2n. Summed from the smallest term up; 12 terms leave a remainder
// below 1e-30.
double TrigSeries(double first, double r, double k0) {
  const double r2 = r * r;
  double terms[12];
  double term = first;
  for (int n = 0; n < 12; ++n) {
    terms[n] = term;
    const double k = k0 + 2.0 * n;
    term = -term * r2 / ((k + 1.0) * (k + 2.0));
  }
  double sum = 0.0;
  for (int n = 11; n >= 0; --n) sum += terms[n];
  return sum;
}

double SinSeries(double r) { return TrigSeries(r, r, 1.0); }
double CosSeries(double r) { return TrigSeries(1.0, r, 0.0); }

// x = k pi/2 + r with |r| <= pi/4; returns r and the quadrant k mod 4.
double Reduce(double x, int& quadrant) {
  const double k = std::nearbyint(x * kTwoOverPi);
  quadrant = static_cast<int>(static_cast<long long>(k) & 3);
  return ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
}

}  // namespace

double Sin(double x) {
  int q = 0;
  const double r = Reduce(x, q);
  switch (q) {
    case 0: return SinSeries(r);
    case 1: return CosSeries(r);
    case 2: return -SinSeries(r);
    default: return -CosSeries(r);
  }
}

double Cos(double x) {
  int q = 0;
  const double r = Reduce(x, q);
  switch (q) {
    case 0: return CosSeries(r);
    case 1: return -SinSeries(r);
    case 2: return -CosSeries(r);
    default: return SinSeries(r);
  }
}

double Exp(double x) {
  if (x < -700.0) return 0.0;
  const double k = std::nearbyint(x * kInvLn2);
  const double r = (x - k * kLn2Hi) - k * kLn2Lo;  // |r| <= 0.35
  double terms[20];
  double term = 1.0;
  for (int n = 0; n < 20; ++n) {
    terms[n] = term;
    term = term * r / (n + 1.0);
  }
  double sum = 0.0;
  for (int n = 19; n >= 0; --n) sum += terms[n];
  return std::ldexp(sum, static_cast<int>(k));
}

double Log(double x) {
  int e = 0;
  double m = std::frexp(x, &e);  // x = m 2^e, m in [0.5, 1)
  if (m < 0.70710678118654752440) {
    m *= 2.0;
    e -= 1;
  }
  // log m = 2 atanh s, s = (m - 1)/(m + 1), |s| < 0.172.
  const double s = (m - 1.0) / (m + 1.0);
  const double s2 = s * s;
  double terms[16];
  double power = s;
  for (int n = 0; n < 16; ++n) {
    terms[n] = power / (2.0 * n + 1.0);
    power *= s2;
  }
  double sum = 0.0;
  for (int n = 15; n >= 0; --n) sum += terms[n];
  return 2.0 * sum + e * kLn2Lo + e * kLn2Hi;
}

double PowerOfTen(double x) {
  constexpr double kLn10 = 2.30258509299404568402;
  return Exp(x * kLn10);
}

}  // namespace portable
