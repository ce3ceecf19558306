// Guarded scalar functions and vector operations.
//
// Expected values come from identities and from reference values worked out
// to 30 digits by hand-checked arbitrary-precision arithmetic; tolerances are
// a few units of the 80-bit last place unless a case says otherwise.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "astro/constants.hpp"
#include "astro/math.hpp"
#include "tests/astro_test_support.hpp"

namespace sgp4ephem::detail {
namespace {

using astro_test::ConsoleCapture;
using astro_test::kUlp1;
using astro_test::NearL;
using astro_test::Vec;

// ---------------------------------------------------------------- Sign

TEST(Sign, ZeroCountsAsNegativeAnyPositiveAsPlusOne) {
  EXPECT_EQ(Sign(0.0L), -1.0L);
  EXPECT_EQ(Sign(-0.0L), -1.0L);
  EXPECT_EQ(Sign(1e-30L), 1.0L);
  EXPECT_EQ(Sign(-1e-30L), -1.0L);
  EXPECT_EQ(Sign(12345.0L), 1.0L);
}

// ---------------------------------------------------------------- Magnitude

TEST(Magnitude, SetsLengthAndZeroesBelowTheSquaredThreshold) {
  struct Case {
    long double x, y, z, length;
  };
  const Case cases[] = {
      {3.0L, 4.0L, 0.0L, 5.0L},   {1.0L, 2.0L, -2.0L, 3.0L},
      {1e-7L, 0.0L, 0.0L, 0.0L},   // sum of squares 1e-14 < 1e-12
      {0.0L, 0.0L, 4e-7L, 0.0L},   // 1.6e-13, still below
      {0.0L, 2e-6L, 0.0L, 2e-6L},  // 4e-12 is above: real length
      {0.0L, 0.0L, 0.0L, 0.0L},
  };
  for (const Case& c : cases) {
    Vector3 v = Vec(c.x, c.y, c.z);
    v.magnitude = -99.0L;  // stale cache must be overwritten
    Magnitude(v);
    EXPECT_TRUE(NearL(v.magnitude, c.length, c.length * 1e-18L)) << c.x << " " << c.y << " " << c.z;
    EXPECT_EQ(v.x, c.x);
    EXPECT_EQ(v.y, c.y);
    EXPECT_EQ(v.z, c.z);
  }
}

// ---------------------------------------------------------------- Cross, Dot

TEST(Cross, RightHandedProductWithMagnitude) {
  Vector3 out;
  Cross(Vec(1, 0, 0), Vec(0, 1, 0), out);
  EXPECT_EQ(out.x, 0.0L);
  EXPECT_EQ(out.y, 0.0L);
  EXPECT_EQ(out.z, 1.0L);
  EXPECT_EQ(out.magnitude, 1.0L);

  Cross(Vec(1, 2, 3), Vec(4, 5, 6), out);
  EXPECT_EQ(out.x, -3.0L);
  EXPECT_EQ(out.y, 6.0L);
  EXPECT_EQ(out.z, -3.0L);
  EXPECT_EQ(out.magnitude, std::sqrt(54.0L));
}

TEST(Cross, OutputMayAliasEitherInput) {
  Vector3 a = Vec(1, 2, 3);
  Cross(a, Vec(4, 5, 6), a);
  EXPECT_EQ(a.x, -3.0L);
  EXPECT_EQ(a.y, 6.0L);
  EXPECT_EQ(a.z, -3.0L);

  Vector3 b = Vec(4, 5, 6);
  Cross(Vec(1, 2, 3), b, b);
  EXPECT_EQ(b.x, -3.0L);
  EXPECT_EQ(b.y, 6.0L);
  EXPECT_EQ(b.z, -3.0L);
  EXPECT_EQ(b.magnitude, std::sqrt(54.0L));
}

TEST(Dot, IgnoresTheCachedMagnitude) {
  Vector3 a = Vec(1, 2, 3);
  Vector3 b = Vec(4, -5, 6);
  a.magnitude = 100.0L;
  b.magnitude = 7.0L;
  EXPECT_EQ(Dot(a, b), 12.0L);
}

// ---------------------------------------------------------------- Power

TEST(Power, RealResults) {
  struct Case {
    long double base, pwr, expected, tolerance;
  };
  const Case cases[] = {
      // Zero base first, so 0^0 is 0.
      {0.0L, 0.0L, 0.0L, 0.0L},
      {1e-12L, 2.0L, 0.0L, 0.0L},
      {-1e-11L, 0.5L, 0.0L, 0.0L},
      // Tiny exponent: 1 whatever the base, negative bases included.
      {5.0L, 1e-12L, 1.0L, 0.0L},
      {-5.0L, -1e-11L, 1.0L, 0.0L},
      {2.0L, 10.0L, 1024.0L, 2e-15L},
      {2.0L, 0.5L, 1.41421356237309504880168872421L, 4 * kUlp1},
      {10.0L, -2.0L, 0.01L, 1e-19L},
      // Negative base with a whole exponent: sign by parity.
      {-2.0L, 3.0L, -8.0L, 1e-17L},
      {-2.0L, 2.0L, 4.0L, 1e-17L},
      {-2.0L, -1.0L, -0.5L, 1e-18L},
      // Within 1e-11 of 3 counts as 3 for the sign, but the exponent itself
      // is used: -512 * 8^(-1e-13), not -512.
      {-8.0L, 2.9999999999999L, -511.99999999989353259306600347L, 1e-12L},
      // Odd roots of a negative base.
      {-8.0L, 1.0L / 3.0L, -2.0L, 1e-17L},
      {-27.0L, -1.0L / 3.0L, -1.0L / 3.0L, 1e-18L},
      {-32.0L, 0.2L, -2.0L, 1e-17L},
  };
  for (const Case& c : cases) {
    ConsoleCapture console;
    const long double result = Power(c.base, c.pwr);
    EXPECT_TRUE(NearL(result, c.expected, c.tolerance)) << "base " << c.base << " pwr " << c.pwr;
    EXPECT_EQ(console.Text(), "") << "base " << c.base << " pwr " << c.pwr;
  }
}

TEST(Power, WholeExponentSignComesFromRoundedExponent) {
  // 2.9999999999999 is not an integer, yet it must count as odd: the result
  // is negative. 4.00000000000001 counts as even.
  EXPECT_LT(Power(-8.0L, 2.9999999999999L), 0.0L);
  EXPECT_GT(Power(-2.0L, 4.00000000000001L), 0.0L);
}

// No real value: one error line, result 0. The exact number text is checked
// separately below (it needs the real number formatter).
TEST(Power, NoRealValueWritesOneErrorLineAndReturnsZero) {
  struct Case {
    long double base, pwr;
  };
  const Case cases[] = {
      {-2.0L, 0.5L},            // even root
      {-2.0L, 0.4L},            // 1/pwr = 2.5: not an odd integer
      {-2.0L, 3.00000000002L},  // 2e-11 from 3: not whole, not a root
      {-8.0L, 0.3L},            // 1/pwr = 3.33: too far from 3
      {-2.0L, 3.0e9L},          // whole, but beyond the 32-bit range
  };
  for (const Case& c : cases) {
    ConsoleCapture console;
    EXPECT_EQ(Power(c.base, c.pwr), 0.0L) << "base " << c.base << " pwr " << c.pwr;
    const std::string text = console.Text();
    const std::string prefix = "Error in POWER with base = ";
    ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
    ASSERT_NE(text.find(" and Pwr = ", prefix.size()), std::string::npos) << text;
    EXPECT_EQ(text.find("\r\n"), text.size() - 2) << text;
    // Prefix, a 23-wide number, the separator, another 23-wide number.
    EXPECT_EQ(text.size(), prefix.size() + 23 + std::string(" and Pwr = ").size() + 23 + 2) << text;
  }
}

TEST(Power, ErrorLineExactText) {
  ConsoleCapture console;
  Power(-2.0L, 0.5L);
  Power(-2.0L, 0.4L);
  EXPECT_EQ(
      console.Text(),
      "Error in POWER with base = -2.00000000000000E+0000 and Pwr =  5.00000000000000E-0001\r\n"
      "Error in POWER with base = -2.00000000000000E+0000 and Pwr =  4.00000000000000E-0001\r\n");
}

TEST(IsWholeNumber, WithinToleranceOfAnIntegerInThe32BitRange) {
  EXPECT_TRUE(IsWholeNumber(3.0L));
  EXPECT_TRUE(IsWholeNumber(-3.0L));
  EXPECT_TRUE(IsWholeNumber(2.9999999999999L));
  EXPECT_TRUE(IsWholeNumber(-7.000000000000001L));
  EXPECT_TRUE(IsWholeNumber(0.0L));
  EXPECT_TRUE(IsWholeNumber(2147483646.0L));
  EXPECT_FALSE(IsWholeNumber(2147483647.0L));
  EXPECT_FALSE(IsWholeNumber(-3.0e9L));
  EXPECT_FALSE(IsWholeNumber(3.00000000002L));
  EXPECT_FALSE(IsWholeNumber(0.5L));
}

TEST(ParitySign, OddIsMinusOne) {
  EXPECT_EQ(ParitySign(3), -1);
  EXPECT_EQ(ParitySign(-3), -1);
  EXPECT_EQ(ParitySign(0), 1);
  EXPECT_EQ(ParitySign(-4), 1);
  EXPECT_EQ(ParitySign(2147483647), -1);
  EXPECT_EQ(ParitySign(-2147483647 - 1), 1);
}

// ---------------------------------------------------------------- RealMod

TEST(RealMod, KeepsSignAndLeavesOneModulusAlone) {
  struct Case {
    long double x, m, expected, tolerance;
  };
  const Case cases[] = {
      {7.0L, kTwoPi, 0.716814692820413523074713233441L, 4 * kUlp1},
      {-7.0L, kTwoPi, -0.716814692820413523074713233441L, 4 * kUlp1},
      {20.0L, kTwoPi, 1.15044407846124056922413970032L, 4e-18L},
      {-20.0L, kTwoPi, -1.15044407846124056922413970032L, 4e-18L},
      {1000.0L, kTwoPi, 0.973536158445750168879404117222L, 1e-16L},
      // Within one modulus x comes back untouched, the ends included.
      {kTwoPi, kTwoPi, kTwoPi, 0.0L},
      {-kTwoPi, kTwoPi, -kTwoPi, 0.0L},
      {3.0L, kTwoPi, 3.0L, 0.0L},
      {-0.5L, kTwoPi, -0.5L, 0.0L},
      // A modulus that is not positive: no reduction, no division by zero.
      {7.0L, 0.0L, 7.0L, 0.0L},
      {-7.0L, -kTwoPi, -7.0L, 0.0L},
  };
  for (const Case& c : cases) {
    const long double result = RealMod(c.x, c.m);
    EXPECT_TRUE(NearL(result, c.expected, c.tolerance)) << c.x << " mod " << c.m;
  }
}

// ---------------------------------------------------------------- Tan

TEST(Tan, MarkerNearPolesOtherwiseTangent) {
  EXPECT_EQ(Tan(kHalfPi), kInfinite);
  EXPECT_EQ(Tan(-kHalfPi), kInfinite);  // positive marker on either side
  EXPECT_EQ(Tan(kHalfPi + 5e-7L), kInfinite);
  EXPECT_EQ(Tan(kThreeHalvesPi), kInfinite);
  // 2e-6 past the pole |cos| is 2e-6, above the 1e-6 limit: a real value.
  // tan(pi/2 + d) = -cot d = -(1/d - d/3 - ...).
  EXPECT_TRUE(NearL(Tan(kHalfPi + 2e-6L), -499999.999999333333333L, 1e-7L));
  EXPECT_TRUE(NearL(Tan(1.0L), 1.55740772465490223050697480746L, 1e-18L));
  EXPECT_TRUE(NearL(Tan(-1.0L), -1.55740772465490223050697480746L, 1e-18L));
  EXPECT_TRUE(NearL(Tan(0.25L * kPi), 1.0L, 1e-18L));
  EXPECT_EQ(Tan(0.0L), 0.0L);
}

// ---------------------------------------------------------------- ArcTan2

TEST(ArcTan2, QuadrantsAndAxes) {
  const long double a = 0.643501108793284386802809228717L;  // arctan(0.75)
  struct Case {
    long double s, c, expected;
  };
  const Case cases[] = {
      // Strictly inside each quadrant.
      {0.6L, 0.8L, a},
      {0.6L, -0.8L, kPi - a},
      {-0.6L, -0.8L, kPi + a},
      {-0.6L, 0.8L, kTwoPi - a},
      // On the axes.
      {0.0L, 1.0L, 0.0L},
      {1.0L, 0.0L, kHalfPi},
      {0.0L, -1.0L, kPi},
      {-1.0L, 0.0L, kThreeHalvesPi},
      {0.0L, 0.0L, kPi},
      // A component of magnitude 1 puts the pair on an axis even when the
      // other is not exactly 0.
      {1e-20L, 1.0L, 0.0L},
      {-1e-20L, -1.0L, kPi},
      {1.0L, 1e-20L, kHalfPi},
      // Round(s) has halves to even: Round(0.5) = 0, so (0.5, 0) is an axis
      // with Round(c) = 0, giving pi; Round(0.5000001) = 1 gives pi/2.
      {0.5L, 0.0L, kPi},
      {-0.5L, 0.0L, kPi},
      {0.5000001L, 0.0L, kHalfPi},
      {0.0L, 0.5L, kPi},
      {0.0L, 0.5000001L, 0.0L},
      // Not a sine at all (|s| >= 1.5): the axis of its sign.
      {1.5L, 0.0L, kHalfPi},
      {7.0L, 0.3L, kHalfPi},
      {-2.5L, 0.0L, kThreeHalvesPi},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(NearL(ArcTan2(c.s, c.c), c.expected, 1e-18)) << "s " << c.s << " c " << c.c;
  }
  // The axis values are the exact constants.
  EXPECT_EQ(ArcTan2(1.0L, 0.0L), kHalfPi);
  EXPECT_EQ(ArcTan2(-1.0L, 0.0L), kThreeHalvesPi);
  EXPECT_EQ(ArcTan2(0.0L, -1.0L), kPi);
}

TEST(ArcTan2, ResultIsInZeroToTwoPi) {
  for (int k = 0; k < 3600; ++k) {
    const long double angle = (k + 0.5L) * kTwoPi / 3600.0L;
    const long double result = ArcTan2(std::sin(angle), std::cos(angle));
    EXPECT_TRUE(NearL(result, angle, 1e-17)) << k;
  }
}

// ---------------------------------------------------------------- ArcSin, ArcCos

// Values, and arguments a little beyond 1 in magnitude (rounding noise)
// taken as 1, silently.
TEST(ArcSinArcCos, ValuesAndToleranceBeyondOne) {
  struct Case {
    const char* function;
    long double (*f)(long double);
    long double x, expected;
  };
  const Case cases[] = {
      {"ArcSin", ArcSin, 0.0L, 0.0L},
      {"ArcSin", ArcSin, 0.5L, 0.523598775598298873077107230547L},  // pi/6
      {"ArcSin", ArcSin, -0.5L, -0.523598775598298873077107230547L},
      {"ArcSin", ArcSin, 0.8L, 0.927295218001612232428512462922L},  // arctan(4/3)
      {"ArcSin", ArcSin, 1.0L, kHalfPi},
      {"ArcSin", ArcSin, -1.0L, -kHalfPi},
      {"ArcSin", ArcSin, 1.0000005L, kHalfPi},  // rounding noise
      {"ArcSin", ArcSin, -1.0000009L, -kHalfPi},
      {"ArcCos", ArcCos, 1.0L, 0.0L},
      {"ArcCos", ArcCos, -1.0L, kPi},
      {"ArcCos", ArcCos, 0.0L, kHalfPi},
      {"ArcCos", ArcCos, 1e-30L, kHalfPi},  // root exactly 1: ArcSin's end-of-range path
      {"ArcCos", ArcCos, -1e-30L, kHalfPi},
      {"ArcCos", ArcCos, 0.5L, 1.04719755119659774615421446109L},   // pi/3
      {"ArcCos", ArcCos, -0.5L, 2.09439510239319549230842892219L},  // 2pi/3
      {"ArcCos", ArcCos, 0.6L, 0.927295218001612232428512462922L},  // arctan(4/3)
      {"ArcCos", ArcCos, 1.0000009L, 0.0L},
      {"ArcCos", ArcCos, -1.0000005L, kPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.function) + " " + std::to_string(static_cast<double>(c.x)));
    ConsoleCapture console;
    EXPECT_TRUE(NearL(c.f(c.x), c.expected, 1e-18));
    EXPECT_EQ(console.Text(), "");
  }
  EXPECT_EQ(ArcCos(-1.0L), kPi);
  EXPECT_EQ(ArcCos(1.0L), 0.0L);
}

// Beyond the tolerance: one error line and the marker 999999.9.
TEST(ArcSinArcCos, OutOfDomainWritesOneErrorLineAndReturnsMarker) {
  struct Case {
    bool is_sine;
    long double x;
  };
  const Case cases[] = {
      {true, 1.00001L},
      {true, -1.5L},
      {false, 1.00001L},
      {false, -3.0L},
  };
  for (const Case& c : cases) {
    ConsoleCapture console;
    const long double result = c.is_sine ? ArcSin(c.x) : ArcCos(c.x);
    EXPECT_EQ(result, kInfinite) << c.x;
    const std::string prefix =
        c.is_sine ? "Error in ASIN argument = " : "Error in ACOS argument = ";
    const std::string text = console.Text();
    EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
    EXPECT_EQ(text.size(), prefix.size() + 23 + 2) << text;
    EXPECT_EQ(text.find("\r\n"), text.size() - 2) << text;
  }
}

TEST(ArcSinArcCos, ErrorLineExactText) {
  ConsoleCapture console;
  ArcSin(1.00001L);
  ArcCos(-1.5L);
  EXPECT_EQ(console.Text(),
            "Error in ASIN argument =  1.00001000000000E+0000\r\n"
            "Error in ACOS argument = -1.50000000000000E+0000\r\n");
}

// ---------------------------------------------------------------- Sinh, ArcSinh

TEST(Hyperbolic, SinhAndArcSinh) {
  EXPECT_EQ(Sinh(0.0L), 0.0L);
  EXPECT_TRUE(NearL(Sinh(1.0L), 1.1752011936438014568823818506L, 2e-18L));
  EXPECT_TRUE(NearL(Sinh(-1.0L), -1.1752011936438014568823818506L, 2e-18L));
  EXPECT_EQ(ArcSinh(0.0L), 0.0L);
  EXPECT_TRUE(NearL(ArcSinh(0.5L), 0.481211825059603447497758913424L, 2e-18L));
  EXPECT_TRUE(NearL(ArcSinh(-0.5L), -0.481211825059603447497758913424L, 2e-18L));
  for (long double x = -5.0L; x <= 5.0L; x += 0.25L) {
    // Negative x loses digits to cancellation in x + sqrt(x*x + 1).
    EXPECT_TRUE(NearL(ArcSinh(Sinh(x)), x, 1e-14L)) << x;
  }
}

// ---------------------------------------------------------------- VectorAngle

TEST(VectorAngle, AngleBetweenVectors) {
  struct Case {
    Vector3 a, b;
    long double expected;
  };
  const Case cases[] = {
      {Vec(1, 0, 0), Vec(0, 2, 0), kHalfPi},
      {Vec(1, 0, 0), Vec(-3, 0, 0), kPi},
      {Vec(1, 0, 0), Vec(1, std::sqrt(3.0L), 0), 1.04719755119659774615421446109L},
      {Vec(0, 0, 5), Vec(0, 1, -1), 2.35619449019234492884698253746L},  // 3pi/4
      {Vec(2, 0, 0), Vec(7, 0, 0), 0.0L},
  };
  for (const Case& c : cases) {
    Vector3 a = c.a;
    Vector3 b = c.b;
    Magnitude(a);
    Magnitude(b);
    long double angle = -1.0L;
    VectorAngle(a, b, angle);
    EXPECT_TRUE(NearL(angle, c.expected, 1e-18));
  }
}

TEST(VectorAngle, ParallelVectorsWithCosineAboveOneGiveZeroSilently) {
  Vector3 a = Vec(1, 1, 0);
  Magnitude(a);
  // sqrt(2) rounds low in 80 bits, so 2 / (|a||a|) is just above 1: the
  // clamp, not the ArcCos tolerance, has to handle it.
  ASSERT_GT(Dot(a, a) / (a.magnitude * a.magnitude), 1.0L);
  ConsoleCapture console;
  long double angle = -1.0L;
  VectorAngle(a, a, angle);
  EXPECT_EQ(angle, 0.0L);
  Vector3 minus_a = Vec(-1, -1, 0);
  Magnitude(minus_a);
  VectorAngle(a, minus_a, angle);
  EXPECT_EQ(angle, kPi);
  EXPECT_EQ(console.Text(), "");
}

TEST(VectorAngle, ClampsAnyCosineBeyondOneNotOnlyRoundingNoise) {
  // A cached length shorter than the vector (0.5 for a unit vector) makes
  // the cosine +-2, far past ArcCos's tolerance: the clamp keeps it silent.
  Vector3 a = Vec(1, 0, 0);
  a.magnitude = 0.5L;
  Vector3 b = Vec(1, 0, 0);
  Magnitude(b);
  Vector3 minus_b = Vec(-1, 0, 0);
  Magnitude(minus_b);
  ConsoleCapture console;
  long double angle = -1.0L;
  VectorAngle(a, b, angle);
  EXPECT_EQ(angle, 0.0L);
  VectorAngle(a, minus_b, angle);
  EXPECT_EQ(angle, kPi);
  EXPECT_EQ(console.Text(), "");
}

TEST(VectorAngle, UndefinedForNearlyZeroLength) {
  struct Case {
    long double mag_a, mag_b;
    bool defined;
  };
  const Case cases[] = {
      {0.0L, 5.0L, false},   {5.0L, 0.0L, false},
      {1e-6L, 1e-6L, false},                       // product exactly at the limit
      {2e-6L, 1e-6L, true},  {1e-9L, 1e4L, true},  // product 1e-5: only the product matters
  };
  for (const Case& c : cases) {
    Vector3 a = Vec(c.mag_a, 0, 0);
    Vector3 b = Vec(0, c.mag_b, 0);
    // Set the cache directly: VectorAngle uses it as it stands.
    a.magnitude = c.mag_a;
    b.magnitude = c.mag_b;
    long double angle = -1.0L;
    VectorAngle(a, b, angle);
    if (c.defined) {
      EXPECT_TRUE(NearL(angle, kHalfPi, 1e-18)) << c.mag_a << " " << c.mag_b;
    } else {
      EXPECT_EQ(angle, kUndefined) << c.mag_a << " " << c.mag_b;
    }
  }
}

TEST(VectorAngle, ReadsTheCachedMagnitudeWithoutRecomputing) {
  Vector3 a = Vec(3, 4, 0);  // cache left at 0: the caller forgot Magnitude
  Vector3 b = Vec(0, 0, 1);
  Magnitude(b);
  long double angle = -1.0L;
  VectorAngle(a, b, angle);
  EXPECT_EQ(angle, kUndefined);
}

}  // namespace
}  // namespace sgp4ephem::detail
