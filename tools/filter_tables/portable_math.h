// Sine, cosine, exponential and logarithm in double precision from +, -, x
// and / alone, so that the generator's output does not depend on the
// platform's mathematics library: IEEE arithmetic rounds these operations
// the same everywhere, while library transcendentals may differ in the last
// bit between versions. Accurate to a few units in the last place for the
// arguments the generator uses (|x| below 1e4 for the trigonometry).
#pragma once

namespace portable {

inline constexpr double Pi = 3.141592653589793238462643383279502884;

double Sin(double x);
double Cos(double x);
double Exp(double x);
// x > 0.
double Log(double x);
// 10^x.
double PowerOfTen(double x);

}  // namespace portable
