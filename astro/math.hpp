// Guarded scalar functions and vector operations of the model.
//
// Where a result is undefined the routines return a marker (999999.9 or
// 999999.1) or write one console line and carry on; none stops the program.
#pragma once

#include <cstdint>

namespace sgp4ephem::detail {

// A 3-vector with a cached length: x, y, z and magnitude. Magnitude() writes
// the cache, Cross() sets it, VectorAngle() reads it without recomputing.
struct Vector3 {
  long double x = 0.0L;
  long double y = 0.0L;
  long double z = 0.0L;
  long double magnitude = 0.0L;
};

// Sign
// Given:    x. Returned: +1.0 when x > 0, otherwise -1.0 (so Sign(0) = -1).
long double Sign(long double x);

// Magnitude
// Given:    v. Returned: v.magnitude = |v|, or 0.0 when x^2+y^2+z^2 < 1e-12.
void Magnitude(Vector3& v);

// Cross
// Given:    a, b (copies, so out may alias either). Returned: out = a x b with
//           its magnitude set.
void Cross(Vector3 a, Vector3 b, Vector3& out);

// Dot
// Given:    a, b. Returned: a.x*b.x + a.y*b.y + a.z*b.z (magnitude ignored).
long double Dot(const Vector3& a, const Vector3& b);

// IsWholeNumber
// Given:    x. Returned: true when x is within 1e-11 of an integer of
//           magnitude below 2147483647.
bool IsWholeNumber(long double x);

// ParitySign
// Given:    n. Returned: -1 for odd n, +1 for even n.
int ParitySign(std::int32_t n);

// Power
// Given:    base, pwr. Returned: base^pwr, also for negative bases with a
//           whole exponent or an odd-root exponent. A tiny base (|base| <=
//           1e-11) gives 0, a tiny exponent gives 1. No real value: writes
//           "Error in POWER with base = ..." and returns 0.0.
long double Power(long double base, long double pwr);

// RealMod
// Given:    x, m > 0. Returned: x unchanged when |x| <= m, else x - m*Int(x/m)
//           (keeps the sign of x; RealMod(2pi, 2pi) is 2pi).
// Notes:    m <= 0 (or NaN) defines no reduction: x comes back unchanged.
long double RealMod(long double x, long double m);

// Tan
// Given:    x, radians. Returned: tan x, or 999999.9 when |cos x| < 1e-6.
long double Tan(long double x);

// ArcTan2
// Given:    s, c, the sine and cosine of an angle (each in [-1, 1]).
// Returned: the angle in [0, 2pi).
// Notes:    on an axis (s or c exactly 0, or of magnitude 1 or more) the
//           result is the axis nearest Round(s): 3pi/2, pi/2, or for 0 either
//           0 (Round(c) > 0) or pi, so (0, 0) gives pi. A sine of magnitude
//           1.5 or more is taken as its sign's axis: pi/2 or 3pi/2.
long double ArcTan2(long double s, long double c);

// ArcSin / ArcCos
// Given:    x, tolerated up to 1e-6 outside [-1, 1].
// Returned: asin x in [-pi/2, pi/2] / acos x in [0, pi]. Beyond the
//           tolerance: writes the error line and returns 999999.9.
long double ArcSin(long double x);
long double ArcCos(long double x);

// Sinh / ArcSinh
// Given:    x. Returned: (e^x - e^-x)/2 / ln(x + sqrt(x^2 + 1)).
long double Sinh(long double x);
long double ArcSinh(long double x);

// VectorAngle
// Given:    a, b with their magnitudes set.
// Returned: angle between them in [0, pi], or 999999.1 when |a||b| <=
//           1e-6 * 1e-6.
void VectorAngle(const Vector3& a, const Vector3& b, long double& angle);

}  // namespace sgp4ephem::detail
