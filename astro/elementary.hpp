// The elementary functions of the model, in one place.
//
// Every sine, cosine, arc tangent, exponential, logarithm and square root of
// the model goes through these functions, so that the implementation behind
// them can be chosen once for the whole program. All take and return 80-bit
// long double.
//
// The printed ephemeris is compared digit by digit with an independent
// program built on glibc's long double functions, so these functions return
// the very same long double as glibc (sinl, cosl, ...), not merely a close
// one: glibc's results are not always correctly rounded (sinl/cosl err up to
// 1.4 ulp beyond pi/4), and a more accurate function would differ from it.
// astro/elementary.cpp has the methods; tests/elementary_test.cpp measures
// the agreement.
#pragma once

#include <cmath>

namespace sgp4 {

// Sine / Cosine
// Given:    x, radians, any magnitude.
// Returned: sin x / cos x.
// Notes:    pi/4 < |x| < 2^20: fast reduction, then a table kernel, or
//           glibc's kernel on the reduced angle where glibc drops its low
//           part (below 0.1484375), or glibc's sinl/cosl where the result
//           lies close to a rounding midpoint. |x| <= pi/4, |x| >= 2^20,
//           infinities and NaN: glibc's sinl/cosl.
long double Sine(long double x);
long double Cosine(long double x);

// SineCosine
// Given:    x, radians, any magnitude.
// Returned: s = Sine(x), c = Cosine(x), from one argument reduction; the
//           values are identical to the separate calls.
void SineCosine(long double x, long double& s, long double& c);

// ArcTangent, Exponential, NaturalLog are glibc's: they cost far less than
// sinl/cosl did, and glibc's own errors (expl up to 1.09 ulp, logl 0.88,
// atanl 0.6) would have to be reproduced bit for bit.

// ArcTangent
// Given:    x. Returned: arctan x in (-pi/2, pi/2).
inline long double ArcTangent(long double x) { return std::atan(x); }

// Exponential / NaturalLog
// Given:    x (NaturalLog: x > 0). Returned: e^x / ln x.
inline long double Exponential(long double x) { return std::exp(x); }
inline long double NaturalLog(long double x) { return std::log(x); }

// SquareRoot
// Given:    x >= 0. Returned: the correctly rounded square root.
inline long double SquareRoot(long double x) { return std::sqrt(x); }

}  // namespace sgp4
