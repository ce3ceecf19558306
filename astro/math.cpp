// Guarded scalar functions and vector operations.
//
// Every real is an x87 80-bit long double and every expression is written in
// the order the model evaluates it: the printed ephemeris digits depend on the
// rounding of each single operation, so nothing here is rearranged for speed.

#include "astro/math.hpp"

#include <cmath>
#include <cstdint>
#include <string>

#include "astro/constants.hpp"
#include "astro/elementary.hpp"
#include "astro/truncate.hpp"
#include "text/console.hpp"
#include "text/number_format.hpp"

namespace sgp4ephem::detail {

namespace {

// Sum of squares below which a vector counts as zero length (length 1e-6).
constexpr long double kZeroSquaredLength = 1.0e-12L;

// Distance from an integer within which Power treats a base or an exponent
// as zero or an exponent as whole.
constexpr long double kPowerTolerance = 1.0e-11L;

// Largest exponent magnitude Power treats as whole: beyond it Round would
// leave the 32-bit integer range.
constexpr long double kWholeNumberLimit = 2147483647.0L;

// Distance of 1/pwr from an odd integer within which pwr is an odd root.
constexpr long double kOddRootTolerance = 1.0e-6L;

// |cos x| below which Tan reports a pole instead of dividing.
constexpr long double kTanPoleCosine = 1.0e-6L;

// How far beyond +-1 ArcSin and ArcCos accept an argument as rounding noise.
constexpr long double kInverseTrigTolerance = 1.0e-6L;

// Product of two lengths below which VectorAngle has no direction to use:
// each length below 1e-6, the square formed from the constant itself.
constexpr long double kMinLength = 1.0e-6L;
constexpr long double kMinLengthProduct = kMinLength * kMinLength;

// Width of the scientific number field in the console error lines.
constexpr int kErrorNumberWidth = 23;

// Frac(x) = x - Int(x), truncating toward zero, so it has the sign of x.
long double Frac(long double x) { return x - TruncToWhole(x); }

// Round to the nearest integer, halves to even, as a 32-bit integer. A value
// outside the 32-bit range (or NaN) gives INT32_MIN, the "integer indefinite"
// the x87 stores for an unrepresentable result. Such a value is at least 0.5
// from every 32-bit integer and INT32_MIN is even, so Power never takes it
// for an odd root, and ArcTan2 falls through to its sign rule.
std::int32_t Round(long double x) {
  // nearbyint rounds in the current mode, which is round-to-nearest-even.
  const long double r = std::nearbyint(x);
  // Only the exact int32 range converts without undefined behaviour.
  if (!(r >= -2147483648.0L && r <= 2147483647.0L)) return INT32_MIN;
  return static_cast<std::int32_t>(r);
}

// ReportArgumentError
// Given:    prefix, the start of a console error line; x, the argument.
// Notes:    writes prefix and x in the scientific form. Out of line: the
//           guarded functions are inlined into the hot loops, and the text
//           handling of a line they never write in practice would crowd them.
[[gnu::noinline, gnu::cold]] void ReportArgumentError(const char* prefix, long double x) {
  ConsoleWriteLine(prefix + FormatScientific(x, kErrorNumberWidth));
}

}  // namespace

long double Sign(long double x) {
  if (x > 0.0L) return 1.0L;
  return -1.0L;
}

void Magnitude(Vector3& v) {
  const long double s = v.x * v.x + v.y * v.y + v.z * v.z;
  // The zero test is on the sum of squares: lengths below 1e-6 become 0.
  if (std::fabs(s) < kZeroSquaredLength) {
    v.magnitude = 0.0L;
  } else {
    v.magnitude = SquareRoot(s);
  }
}

void Cross(Vector3 a, Vector3 b, Vector3& out) {
  // a and b are copies, so out may be one of the caller's inputs.
  out.x = a.y * b.z - a.z * b.y;
  out.y = a.z * b.x - a.x * b.z;
  out.z = a.x * b.y - a.y * b.x;
  Magnitude(out);
}

long double Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

bool IsWholeNumber(long double x) {
  const long double frac = std::fabs(Frac(x));
  // Near an integer from below (frac ~ 0) or from above (frac ~ 1), and
  // small enough for Round to give it as a 32-bit integer.
  if (frac < kPowerTolerance || 1.0L - frac < kPowerTolerance) {
    return std::fabs(x) < kWholeNumberLimit;
  }
  return false;
}

int ParitySign(std::int32_t n) {
  if (n % 2 != 0) return -1;
  return 1;
}

// PowerOfNegativeBase
// Given:    base < 0 (beyond the zero tolerance); pwr, not near zero.
// Returned: base^pwr where it is real (a whole exponent, or an odd root),
//           otherwise 0.0 after the console error line.
// Notes:    kept out of line: no orbit of the model takes a power of a
//           negative base, and the error line's text handling would only
//           crowd the callers that inline Power.
[[gnu::noinline, gnu::cold]] static long double PowerOfNegativeBase(long double base,
                                                                    long double pwr) {
  // Real only for a whole exponent (sign by its parity) or for an odd root
  // (the real root of a negative number is negative).
  if (IsWholeNumber(pwr)) {
    return Exponential(pwr * NaturalLog(-base)) * ParitySign(Round(pwr));
  }
  const long double r = 1.0L / pwr;
  const std::int32_t n = Round(r);
  if (std::fabs(n - r) < kOddRootTolerance && n % 2 != 0) {
    return -Exponential(pwr * NaturalLog(-base));
  }

  std::string line = "Error in POWER with base = ";
  line += FormatScientific(base, kErrorNumberWidth);
  line += " and Pwr = ";
  line += FormatScientific(pwr, kErrorNumberWidth);
  ConsoleWriteLine(line);
  return 0.0L;
}

long double Power(long double base, long double pwr) {
  // A base this small is taken as zero, whatever the exponent (0^0 = 0).
  if (std::fabs(base) <= kPowerTolerance) return 0.0L;
  // An exponent this small is taken as zero: base^0 = 1.
  if (std::fabs(pwr) <= kPowerTolerance) return 1.0L;
  if (base > 0.0L) return Exponential(pwr * NaturalLog(base));
  // Negative (or NaN) base.
  return PowerOfNegativeBase(base, pwr);
}

long double RealMod(long double x, long double m) {
  // A modulus that is not positive (or NaN) defines no reduction: x is
  // returned as it is rather than dividing by zero or flipping signs.
  if (!(m > 0.0L)) return x;
  // Within one modulus x is left alone, so RealMod(2pi, 2pi) stays 2pi.
  if (std::fabs(x) <= m) return x;
  return x - m * TruncToWhole(x / m);
}

long double Tan(long double x) {
  const long double c = Cosine(x);
  // Within 1e-6 of a pole the tangent exceeds 1e6: report the marker.
  if (std::fabs(c) < kTanPoleCosine) return kInfinite;
  return Sine(x) / c;
}

long double ArcTan2(long double s, long double c) {
  // Strictly inside a quadrant: arctan(s/c) moved to the right half-turn.
  if (s > 0.0L && s < 1.0L) {
    if (c > 0.0L && c < 1.0L) return ArcTangent(s / c);
    if (c > -1.0L && c < 0.0L) return ArcTangent(s / c) + kPi;
  } else if (s > -1.0L && s < 0.0L) {
    if (c > -1.0L && c < 0.0L) return ArcTangent(s / c) + kPi;
    if (c > 0.0L && c < 1.0L) return ArcTangent(s / c) + kTwoPi;
  }

  // On an axis (a component exactly 0 or of magnitude 1 or more): the
  // nearest axis by the rounded sine.
  const std::int32_t n = Round(s);
  if (n == -1) return kThreeHalvesPi;
  if (n == 1) return kHalfPi;
  if (n == 0) {
    if (Round(c) > 0) return 0.0L;
    return kPi;
  }
  // |s| >= 1.5 is no sine at all; take the axis its sign points to, as for
  // n = +-1, so the result is still an angle in [0, 2pi).
  if (s > 0.0L) return kHalfPi;
  return kThreeHalvesPi;
}

long double ArcSin(long double x) {
  // Inside (-1, 1), 1 - x*x > 0 (x*x rounds below 1), so the root is > 0.
  if (std::fabs(x) < 1.0L) return ArcTangent(x / SquareRoot(1.0L - x * x));
  // A hair outside [-1, 1] is rounding noise: the end of the range.
  if (std::fabs(x) - 1.0L < kInverseTrigTolerance) {
    if (x > 0.0L) return kHalfPi;
    return -kHalfPi;
  }
  ReportArgumentError("Error in ASIN argument = ", x);
  return kInfinite;
}

long double ArcCos(long double x) {
  if (std::fabs(x) < 1.0L) {
    // The root is in (0, 1], so ArcSin cannot fail here.
    const long double t = ArcSin(SquareRoot(1.0L - x * x));
    if (x < 0.0L) return kPi - t;
    return t;
  }
  // A hair outside [-1, 1] is rounding noise: the end of the range.
  if (std::fabs(x) - 1.0L < kInverseTrigTolerance) {
    if (x > 0.0L) return 0.0L;
    return kPi;
  }
  ReportArgumentError("Error in ACOS argument = ", x);
  return kInfinite;
}

long double Sinh(long double x) { return (Exponential(x) - Exponential(-x)) * 0.5L; }

long double ArcSinh(long double x) { return NaturalLog(x + SquareRoot(x * x + 1.0L)); }

void VectorAngle(const Vector3& a, const Vector3& b, long double& angle) {
  const long double p = a.magnitude * b.magnitude;
  // Either vector (nearly) zero: the angle has no meaning.
  if (p <= kMinLengthProduct) {
    angle = kUndefined;
    return;
  }
  long double c = Dot(a, b) / p;
  // Parallel vectors can give a cosine a few ulps beyond 1: clamp it.
  if (std::fabs(c) > 1.0L) c = Sign(c) * 1.0L;
  angle = ArcCos(c);
}

}  // namespace sgp4ephem::detail
