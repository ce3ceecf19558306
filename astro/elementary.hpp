// The elementary functions of the model, in one place.
//
// Every sine, cosine, arc tangent, exponential, logarithm and square root of
// the model goes through these functions, so that the implementation behind
// them can be chosen once for the whole program. All take and return 80-bit
// long double.
//
// They are nearly correctly rounded: the error stays within 0.5 ulp plus a
// few thousandths over the ranges the model uses, against glibc's long
// double functions, which err up to 1.4 ulp (sinl/cosl), 1.05 (expl), 0.9
// (logl) and 0.6 (atanl). So they are not bit-identical to glibc: they
// differ from it wherever glibc misrounds (about 1-20% of arguments,
// depending on the function) and wherever the exact value lies within a
// few thousandths of an ulp of a rounding midpoint. astro/elementary.cpp has
// the methods; tests/elementary_test.cpp measures the errors.
#pragma once

#include <cmath>

namespace sgp4ephem::detail {

// Sine / Cosine
// Given:    x, radians, any magnitude.
// Returned: sin x / cos x.
// Notes:    |x| < 2^20: table-driven, reduction by pi/64. |x| >= 2^20,
//           infinities and NaN: glibc's sinl/cosl.
long double Sine(long double x);
long double Cosine(long double x);

// SineCosine
// Given:    x, radians, any magnitude.
// Returned: s = Sine(x), c = Cosine(x), from one argument reduction; the
//           values are identical to the separate calls.
void SineCosine(long double x, long double& s, long double& c);

// ArcTangent
// Given:    x, any value. Returned: arctan x in [-pi/2, pi/2].
// Notes:    table-driven on 2^-8 <= |x| < 2^8, series below, reflection
//           above; one division.
long double ArcTangent(long double x);

// Exponential
// Given:    x. Returned: e^x.
// Notes:    table-driven for -11355 < x < 11356 (normal results); beyond
//           (overflow, subnormal results), infinities and NaN: glibc's expl.
long double Exponential(long double x);

// NaturalLog
// Given:    x > 0. Returned: ln x.
// Notes:    table-driven for positive normal x; zero, negative, subnormal,
//           infinite and NaN arguments: glibc's logl (-inf, NaN, ...).
long double NaturalLog(long double x);

// SquareRoot
// Given:    x >= 0. Returned: the correctly rounded square root (the x87
//           instruction is exact to the last bit); NaN for x < 0.
// Notes:    the instruction itself, where std::sqrt adds a test and a call
//           to the C library to set errno for a negative argument: nothing
//           here reads errno, and that call's path made the compiler keep
//           values in memory around every square root (about 3% of the
//           element conversion).
inline long double SquareRoot(long double x) {
#if defined(__x86_64__) || defined(__i386__)
  asm("fsqrt" : "+t"(x));
  return x;
#else
  return std::sqrt(x);
#endif
}

}  // namespace sgp4ephem::detail
