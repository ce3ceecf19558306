// The elementary functions of the model, in one place.
//
// Every sine, cosine, arc tangent, exponential, logarithm and square root of
// the model goes through these wrappers, so that the implementation behind
// them can be chosen once for the whole program. All take and return 80-bit
// long double.
#pragma once

#include <cmath>

namespace sgp4 {

// Sine / Cosine
// Given:    x, radians, any magnitude.
// Returned: sin x / cos x.
inline long double Sine(long double x) { return std::sin(x); }
inline long double Cosine(long double x) { return std::cos(x); }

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
