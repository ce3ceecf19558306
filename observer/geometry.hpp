// Small vector and angle helpers of the observer routines: the model's own
// elementary functions, so that every angle and length here is computed the
// same way on every machine.
#pragma once

#include "astro/constants.hpp"
#include "astro/elementary.hpp"
#include "astro/math.hpp"

namespace sgp4ephem::detail {

// Length
// Given:    v (its magnitude cache is ignored). Returned: |v|, same units.
inline long double Length(const Vector3& v) {
  return SquareRoot(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Difference
// Given:    a, b. Returned: a - b (magnitude cache 0).
inline Vector3 Difference(const Vector3& a, const Vector3& b) {
  return Vector3{a.x - b.x, a.y - b.y, a.z - b.z, 0.0L};
}

// Scaled
// Given:    v, s. Returned: s v (magnitude cache 0).
inline Vector3 Scaled(const Vector3& v, long double s) {
  return Vector3{s * v.x, s * v.y, s * v.z, 0.0L};
}

// FullArcTangent
// Given:    y, x, any reals (not both zero).
// Returned: the angle of the point (x, y), rad in (-pi, pi]; 0 for (0, 0).
// Notes:    the model's ArcTan2 takes a sine and a cosine only; this is the
//           general form. The quotient is always at most 1 in magnitude, so
//           the arc tangent stays where it is most accurate.
inline long double FullArcTangent(long double y, long double x) {
  if (x == 0.0L && y == 0.0L) return 0.0L;
  const long double ay = y < 0.0L ? -y : y;
  const long double ax = x < 0.0L ? -x : x;
  if (ay <= ax) {
    const long double a = ArcTangent(y / x);
    if (x > 0.0L) return a;
    return y < 0.0L ? a - kPi : a + kPi;
  }
  const long double a = ArcTangent(x / y);
  return y > 0.0L ? kHalfPi - a : -kHalfPi - a;
}

// AngleIn0To2Pi
// Given:    a, rad in (-pi, pi]. Returned: the same direction in [0, 2pi).
inline long double AngleIn0To2Pi(long double a) {
  if (a >= 0.0L) return a;
  const long double b = a + kTwoPi;
  // A negative angle within rounding of 0 sums to 2pi exactly: that is 0.
  return b < kTwoPi ? b : 0.0L;
}

}  // namespace sgp4ephem::detail
