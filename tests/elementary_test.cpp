// The elementary functions against a 113-bit reference from libquadmath,
// with glibc's long double functions alongside for comparison:
//  - accuracy: on every range the maximum error must stay within a stated
//    bound just above 0.5 ulp (nearly correctly rounded) and never exceed
//    glibc's own maximum on the same arguments, and the share of results
//    that differ from the correctly rounded one (misroundings) must stay
//    below a stated ceiling;
//  - agreement with glibc: reported, and held above a floor just under the
//    measured rate. The two differ wherever glibc misrounds (sinl/cosl about
//    2.5% beyond pi/4, expl 12%, logl up to 22% near 1, atanl about 1-2%),
//    so the floor is no aim in itself; it makes a change in either visible.
// Arguments are drawn from fixed-seed random streams over the ranges the
// model meets and across every internal boundary (table ends, fallbacks,
// scale limits). Each range prints its figures.

#include "astro/elementary.hpp"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "astro/elementary_table_entries.hpp"

namespace sgp4ephem::detail {
namespace {

using Function = long double (*)(long double);
using Reference = __float128 (*)(__float128);

long double GlibcSin(long double x) { return sinl(x); }
long double GlibcCos(long double x) { return cosl(x); }
long double GlibcAtan(long double x) { return atanl(x); }
long double GlibcExp(long double x) { return expl(x); }
long double GlibcLog(long double x) { return logl(x); }
long double SineOfPair(long double x) {
  long double s, c;
  SineCosine(x, s, c);
  return s;
}
long double CosineOfPair(long double x) {
  long double s, c;
  SineCosine(x, s, c);
  return c;
}

// Error of `value` against the exact `reference`, in ulps of the long double
// nearest to the reference (64-bit mantissa: ulp = 2^(exponent - 63)).
double UlpError(long double value, __float128 reference) {
  const long double rounded = static_cast<long double>(reference);
  if (rounded == 0.0L) return value == 0.0L ? 0.0 : std::numeric_limits<double>::infinity();
  const int exponent = std::ilogb(rounded);
  const __float128 ulp = ldexpq(1.0, exponent - 63);
  return static_cast<double>(fabsq(static_cast<__float128>(value) - reference) / ulp);
}

bool SameBits(long double a, long double b) {
  return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// A fixed-seed stream of long doubles with random 64-bit mantissas.
class ArgumentStream {
 public:
  explicit ArgumentStream(std::uint64_t seed) : rng_(seed) {}
  // Uniform in [lo, hi).
  long double Uniform(long double lo, long double hi) {
    const long double u = static_cast<long double>(rng_()) * 0x1p-64L;
    return lo + (hi - lo) * u;
  }
  // Log-uniform in [lo, hi), lo > 0.
  long double LogUniform(long double lo, long double hi) {
    return expl(Uniform(logl(lo), logl(hi)));
  }

 private:
  std::mt19937_64 rng_;
};

struct RangeStats {
  long count = 0;
  long agree = 0;       // same bits as glibc
  long misrounded = 0;  // ours differs from the correctly rounded value
  long glibc_misrounded = 0;
  double max_ulp = 0.0;        // ours against the reference
  double max_ulp_glibc = 0.0;  // glibc against the reference
  long double worst = 0.0L;    // argument of max_ulp
};

RangeStats Measure(Function ours, Function glibc, Reference reference,
                   const std::vector<long double>& arguments) {
  RangeStats stats;
  for (const long double x : arguments) {
    const long double mine = ours(x);
    const long double theirs = glibc(x);
    const __float128 exact = reference(static_cast<__float128>(x));
    const long double correct = static_cast<long double>(exact);
    ++stats.count;
    if (SameBits(mine, theirs)) ++stats.agree;
    if (mine != correct) ++stats.misrounded;
    if (theirs != correct) ++stats.glibc_misrounded;
    const double e = UlpError(mine, exact);
    if (e > stats.max_ulp) {
      stats.max_ulp = e;
      stats.worst = x;
    }
    stats.max_ulp_glibc = std::max(stats.max_ulp_glibc, UlpError(theirs, exact));
  }
  return stats;
}

struct RangeCase {
  const char* name;
  Function ours;
  Function glibc;
  Reference reference;
  long double lo, hi;
  bool log_uniform;
  double max_ulp;         // bound on our error
  double max_misrounded;  // ceiling on the share of misroundings
  double min_agreement;   // floor on the share of glibc's exact bits
};

// Bounds, from the error analysis in astro/elementary.cpp and measurements
// (200000 arguments per range, so a rate has a resolution of 5e-6):
//  - sin/cos/exp/log keep 2^-72 of the result or better beyond the one
//    final rounding, i.e. under 0.004 ulp: bound 0.505 ulp; measured
//    maxima 0.5000-0.5034, misroundings at most 0.013% (ceiling 0.05%);
//  - atan carries the rounding of its quotient u (up to 2^-63 relative, u
//    at most 2^-6.6 of the result): bound 0.52; measured 0.5124 on [0, 1],
//    misroundings at most 0.14% (ceiling 0.3%).
// Agreement floors sit about half a percent under the measured rate, which
// is one minus glibc's misrounding rate.
constexpr long double kPi = 3.14159265358979323846264338327950288L;
constexpr double kTrigUlp = 0.505;
constexpr double kTrigMisrounded = 5e-4;
const RangeCase kRangeCases[] = {
    {"sin [-pi/4, pi/4]", Sine, GlibcSin, sinq, -kPi / 4, kPi / 4, false, kTrigUlp, kTrigMisrounded,
     0.992},
    {"sin [-2pi, 2pi]", Sine, GlibcSin, sinq, -2 * kPi, 2 * kPi, false, kTrigUlp, kTrigMisrounded,
     0.97},
    {"sin [-1e3, 1e3]", Sine, GlibcSin, sinq, -1e3L, 1e3L, false, kTrigUlp, kTrigMisrounded, 0.97},
    {"sin [-1e5, 1e5]", Sine, GlibcSin, sinq, -1e5L, 1e5L, false, kTrigUlp, kTrigMisrounded, 0.97},
    {"sin [-1e6, 1e6]", Sine, GlibcSin, sinq, -1e6L, 1e6L, false, kTrigUlp, kTrigMisrounded, 0.97},
    {"sin |x| in [1e-12, 0.1]", Sine, GlibcSin, sinq, 1e-12L, 0.1L, true, kTrigUlp, kTrigMisrounded,
     0.995},
    {"cos [-pi/4, pi/4]", Cosine, GlibcCos, cosq, -kPi / 4, kPi / 4, false, kTrigUlp,
     kTrigMisrounded, 0.992},
    {"cos [-2pi, 2pi]", Cosine, GlibcCos, cosq, -2 * kPi, 2 * kPi, false, kTrigUlp, kTrigMisrounded,
     0.97},
    {"cos [-1e3, 1e3]", Cosine, GlibcCos, cosq, -1e3L, 1e3L, false, kTrigUlp, kTrigMisrounded,
     0.97},
    {"cos [-1e5, 1e5]", Cosine, GlibcCos, cosq, -1e5L, 1e5L, false, kTrigUlp, kTrigMisrounded,
     0.97},
    {"cos [-1e6, 1e6]", Cosine, GlibcCos, cosq, -1e6L, 1e6L, false, kTrigUlp, kTrigMisrounded,
     0.97},
    {"sincos.s [-2pi, 2pi]", SineOfPair, GlibcSin, sinq, -2 * kPi, 2 * kPi, false, kTrigUlp,
     kTrigMisrounded, 0.97},
    {"sincos.c [-2pi, 2pi]", CosineOfPair, GlibcCos, cosq, -2 * kPi, 2 * kPi, false, kTrigUlp,
     kTrigMisrounded, 0.97},
    {"sincos.s [-1e5, 1e5]", SineOfPair, GlibcSin, sinq, -1e5L, 1e5L, false, kTrigUlp,
     kTrigMisrounded, 0.97},
    {"sincos.c [-1e5, 1e5]", CosineOfPair, GlibcCos, cosq, -1e5L, 1e5L, false, kTrigUlp,
     kTrigMisrounded, 0.97},
    {"atan [-1e3, 1e3]", ArcTangent, GlibcAtan, atanq, -1e3L, 1e3L, false, 0.52, 3e-3, 0.975},
    {"atan [0, 1]", ArcTangent, GlibcAtan, atanq, 0.0L, 1.0L, false, 0.52, 3e-3, 0.985},
    {"atan |x| in [1e-6, 1e6]", ArcTangent, GlibcAtan, atanq, 1e-6L, 1e6L, true, 0.52, 3e-3, 0.98},
    {"atan |x| in [1e2, 1e30]", ArcTangent, GlibcAtan, atanq, 1e2L, 1e30L, true, 0.52, 3e-3, 0.98},
    {"exp [-20, 20]", Exponential, GlibcExp, expq, -20.0L, 20.0L, false, kTrigUlp, kTrigMisrounded,
     0.87},
    {"exp |x| in [1e-20, 1e-2]", Exponential, GlibcExp, expq, 1e-20L, 1e-2L, true, kTrigUlp,
     kTrigMisrounded, 0.995},
    {"exp [690, 730]", Exponential, GlibcExp, expq, 690.0L, 730.0L, false, kTrigUlp,
     kTrigMisrounded, 0.85},
    {"exp [-730, -690]", Exponential, GlibcExp, expq, -730.0L, -690.0L, false, kTrigUlp,
     kTrigMisrounded, 0.85},
    {"exp [-11355, 11356]", Exponential, GlibcExp, expq, -11355.0L, 11356.0L, false, kTrigUlp,
     kTrigMisrounded, 0.85},
    {"log [1e-6, 1e6]", NaturalLog, GlibcLog, logq, 1e-6L, 1e6L, true, kTrigUlp, kTrigMisrounded,
     0.965},
    {"log [0.99, 1.01]", NaturalLog, GlibcLog, logq, 0.99L, 1.01L, false, kTrigUlp, kTrigMisrounded,
     0.77},
    {"log [1 - 1e-6, 1 + 1e-6]", NaturalLog, GlibcLog, logq, 1.0L - 1e-6L, 1.0L + 1e-6L, false,
     kTrigUlp, kTrigMisrounded, 0.76},
    {"log [1.40, 1.43]", NaturalLog, GlibcLog, logq, 1.40L, 1.43L, false, kTrigUlp, kTrigMisrounded,
     0.78},
    {"log [1e-4000, 1e4000]", NaturalLog, GlibcLog, logq, 1e-4000L, 1e4000L, true, kTrigUlp,
     kTrigMisrounded, 0.995},
};

constexpr int kArgumentsPerRange = 200000;  // 5e-6 resolution on the rates

class ElementaryRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ElementaryRange, NearlyCorrectlyRoundedAndNoWorseThanGlibc) {
  const RangeCase& c = GetParam();
  ArgumentStream stream(0x5EED0000u + static_cast<std::uint64_t>(std::fabs(c.lo * 7 + c.hi)));
  std::vector<long double> arguments(kArgumentsPerRange);
  for (long double& x : arguments) {
    x = c.log_uniform ? stream.LogUniform(c.lo, c.hi) : stream.Uniform(c.lo, c.hi);
  }
  const RangeStats s = Measure(c.ours, c.glibc, c.reference, arguments);
  const double n = static_cast<double>(s.count);
  const double agreement = static_cast<double>(s.agree) / n;
  const double misrounded = static_cast<double>(s.misrounded) / n;
  std::printf(
      "%-26s max ulp %.4f (glibc %.4f)  misrounded %.4f%% (glibc %.3f%%)  same as glibc %.3f%%\n",
      c.name, s.max_ulp, s.max_ulp_glibc, 100.0 * misrounded,
      100.0 * static_cast<double>(s.glibc_misrounded) / n, 100.0 * agreement);
  EXPECT_LE(s.max_ulp, c.max_ulp) << c.name << " worst argument " << std::hexfloat << s.worst;
  EXPECT_LE(s.max_ulp, s.max_ulp_glibc) << c.name << " worst argument " << std::hexfloat << s.worst;
  EXPECT_LE(misrounded, c.max_misrounded) << c.name;
  EXPECT_GE(agreement, c.min_agreement) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Ranges, ElementaryRange, ::testing::ValuesIn(kRangeCases),
                         [](const ::testing::TestParamInfo<RangeCase>& info) {
                           std::string n;
                           for (const char* p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n + "_" + std::to_string(info.index);
                         });

// ---------------------------------------------------------------- special values

constexpr long double kInf = std::numeric_limits<long double>::infinity();
const long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kMinNormal = 0x1p-16382L;
constexpr long double kMinSubnormal = 0x1p-16445L;

// Arguments and the exact expected result (bits, sign of zero included).
struct Expected {
  const char* name;
  Function f;
  long double x;
  long double value;
};

TEST(ElementarySpecialValues, ExactResults) {
  const long double half_pi = static_cast<long double>(M_PIq / 2);
  const Expected cases[] = {
      {"sin", Sine, 0.0L, 0.0L},
      {"sin", Sine, -0.0L, -0.0L},
      {"sin", Sine, kMinSubnormal, kMinSubnormal},
      {"sin", Sine, -kMinNormal, -kMinNormal},
      {"sin", Sine, 0x1p-40L, 0x1p-40L},
      {"sincos.s", SineOfPair, -0.0L, -0.0L},
      {"cos", Cosine, 0.0L, 1.0L},
      {"cos", Cosine, -0.0L, 1.0L},
      {"cos", Cosine, 0x1p-40L, 1.0L},
      {"sincos.c", CosineOfPair, -0.0L, 1.0L},
      {"atan", ArcTangent, 0.0L, 0.0L},
      {"atan", ArcTangent, -0.0L, -0.0L},
      {"atan", ArcTangent, -kMinSubnormal, -kMinSubnormal},
      {"atan", ArcTangent, 0x1p-40L, 0x1p-40L},
      {"atan", ArcTangent, kInf, half_pi},
      {"atan", ArcTangent, -kInf, -half_pi},
      {"atan", ArcTangent, 1e4000L, half_pi},
      {"exp", Exponential, 0.0L, 1.0L},
      {"exp", Exponential, -0.0L, 1.0L},
      {"exp", Exponential, 0x1p-70L, 1.0L},
      {"exp", Exponential, -kInf, 0.0L},
      {"exp", Exponential, kInf, kInf},
      {"exp", Exponential, 12000.0L, kInf},
      {"exp", Exponential, -12000.0L, 0.0L},
      {"log", NaturalLog, 1.0L, 0.0L},
      {"log", NaturalLog, 0.0L, -kInf},
      {"log", NaturalLog, -0.0L, -kInf},
      {"log", NaturalLog, kInf, kInf},
  };
  for (const Expected& c : cases) {
    const long double got = c.f(c.x);
    EXPECT_TRUE(SameBits(got, c.value))
        << c.name << "(" << std::hexfloat << c.x << ") gives " << got << ", expected " << c.value;
  }
}

TEST(ElementarySpecialValues, NotANumber) {
  for (const Function f :
       {Sine, Cosine, SineOfPair, CosineOfPair, ArcTangent, Exponential, NaturalLog}) {
    EXPECT_TRUE(std::isnan(f(kNaN)));
  }
  for (const long double x : {kInf, -kInf}) {
    EXPECT_TRUE(std::isnan(Sine(x))) << x;
    EXPECT_TRUE(std::isnan(Cosine(x))) << x;
    EXPECT_TRUE(std::isnan(SineOfPair(x))) << x;
    EXPECT_TRUE(std::isnan(CosineOfPair(x))) << x;
  }
  for (const long double x : {-1.0L, -kMinSubnormal, -kInf}) {
    EXPECT_TRUE(std::isnan(NaturalLog(x))) << x;
  }
}

// SquareRoot is the x87 instruction itself: the correctly rounded root, the
// same bits as the C library's, over the whole exponent range, and the IEEE
// results at zero, infinity, NaN and negative arguments.
TEST(ElementarySpecialValues, SquareRootIsTheCorrectlyRoundedRoot) {
  ArgumentStream stream(0x5EED5157u);
  for (int i = 0; i < 100000; ++i) {
    const long double x = stream.LogUniform(1e-4900L, 1e4900L);
    const long double root = SquareRoot(x);
    EXPECT_TRUE(SameBits(root, sqrtl(x))) << std::hexfloat << x;
    // Correctly rounded: within half an ulp of the 113-bit root.
    EXPECT_LE(UlpError(root, sqrtq(static_cast<__float128>(x))), 0.5) << std::hexfloat << x;
  }
  EXPECT_TRUE(SameBits(SquareRoot(0.0L), 0.0L));
  EXPECT_TRUE(SameBits(SquareRoot(-0.0L), -0.0L));
  EXPECT_EQ(SquareRoot(kInf), kInf);
  EXPECT_EQ(SquareRoot(2 * kMinSubnormal), 0x1p-8222L);  // subnormal argument
  for (const long double x : {-1.0L, -kMinSubnormal, -kInf, kNaN}) {
    EXPECT_TRUE(std::isnan(SquareRoot(x))) << x;
  }
}

// Where the functions hand the argument to glibc on purpose (sin/cos from
// 2^20 on, exp beyond the normal-result range, log of subnormals), the
// result must be glibc's own.
TEST(ElementarySpecialValues, FallbacksAreGlibcs) {
  struct Fallback {
    const char* name;
    Function ours;
    Function glibc;
    std::vector<long double> arguments;
  };
  const Fallback cases[] = {
      {"sin", Sine, GlibcSin, {0x1p20L, -0x1p20L, 1e7L, 1e22L, 0x1p16383L}},
      {"cos", Cosine, GlibcCos, {0x1p20L, -0x1p20L, 1e7L, 1e22L, 0x1p16383L}},
      {"sincos.s", SineOfPair, GlibcSin, {0x1p20L, 1e22L}},
      {"sincos.c", CosineOfPair, GlibcCos, {0x1p20L, 1e22L}},
      {"exp", Exponential, GlibcExp, {-11355.0L, -11390.0L, -11400.0L, 11356.0L, 11356.5L}},
      {"log", NaturalLog, GlibcLog, {kMinSubnormal, 0x1p-16400L, std::nextafter(kMinNormal, 0.0L)}},
  };
  for (const Fallback& c : cases) {
    for (const long double x : c.arguments) {
      EXPECT_TRUE(SameBits(c.ours(x), c.glibc(x))) << c.name << "(" << std::hexfloat << x << ")";
    }
  }
}

// Arguments at and next to every internal boundary: the long doubles
// nearest to multiples of pi/64 (table points; at multiples of pi/2 and pi
// the reduced angle is tiny and relies on the full 181-bit pi/64), the ends
// of the fast ranges and of the tables. Each result must be nearly
// correctly rounded.
std::vector<long double> WithNeighbours(long double centre, int count) {
  std::vector<long double> v = {centre};
  long double up = centre, down = centre;
  for (int i = 0; i < count; ++i) {
    up = std::nextafter(up, kInf);
    down = std::nextafter(down, -kInf);
    v.push_back(up);
    v.push_back(down);
  }
  return v;
}

TEST(ElementaryBoundaries, SinCosNearTablePointsAndMultiplesOfHalfPi) {
  std::vector<long double> arguments;
  for (const long k : {1L, 2L, 31L, 32L, 33L, 63L, 64L, 96L, 128L, 200L, 320L, 4096L, 12345L,
                       100000L, 640000L, 4000000L, 21000000L}) {
    for (const int sign : {1, -1}) {
      const long double centre = static_cast<long double>(sign * k * (M_PIq / 64));
      for (const long double x : WithNeighbours(centre, 3)) arguments.push_back(x);
    }
  }
  // Where the accurate reduction takes over (|r| near 2^-9) and pi/4.
  for (const long double x : WithNeighbours(0x1p-9L, 2)) arguments.push_back(x);
  for (const long double x : WithNeighbours(static_cast<long double>(M_PIq + 0x1p-9Q), 2))
    arguments.push_back(x);
  for (const long double x : WithNeighbours(static_cast<long double>(M_PIq / 4), 2))
    arguments.push_back(x);
  for (const long double x : WithNeighbours(std::nextafter(0x1p20L, 0.0L), 2)) {
    if (std::fabs(x) < 0x1p20L) arguments.push_back(x);
  }
  for (const long double x : arguments) {
    ASSERT_LT(std::fabs(x), 0x1p20L);
    EXPECT_LE(UlpError(Sine(x), sinq(x)), kTrigUlp) << std::hexfloat << x;
    EXPECT_LE(UlpError(Cosine(x), cosq(x)), kTrigUlp) << std::hexfloat << x;
    EXPECT_LE(UlpError(SineOfPair(x), sinq(x)), kTrigUlp) << std::hexfloat << x;
    EXPECT_LE(UlpError(CosineOfPair(x), cosq(x)), kTrigUlp) << std::hexfloat << x;
  }
}

TEST(ElementaryBoundaries, ExpLogAtanTableEnds) {
  struct Point {
    const char* name;
    Function f;
    Reference reference;
    long double centre;
    double bound;
    bool odd_or_any_sign;  // also checked at -x (not for log or the ends of exp)
  };
  const Point points[] = {
      {"exp", Exponential, expq, -11354.9L, kTrigUlp, false},  // lowest normal results
      {"exp", Exponential, expq, 11355.9L, kTrigUlp, false},   // highest results
      {"exp", Exponential, expq, 1022.5L * 0.69314718055994530942L, kTrigUlp,
       true},  // scale 2^1022 / 2^1023
      {"exp", Exponential, expq, -1022.5L * 0.69314718055994530942L, kTrigUlp,
       true},  // scale 2^-1022 / 2^-1023
      {"exp", Exponential, expq, 0.69314718055994530942L / 512, kTrigUlp,
       true},  // table point edge
      {"log", NaturalLog, logq, kMinNormal, kTrigUlp, false},
      {"log", NaturalLog, logq, 0x1.fffffffffffffffep16383L, kTrigUlp, false},
      {"log", NaturalLog, logq, 1.0L, kTrigUlp, false},
      {"log", NaturalLog, logq, 2.0L, kTrigUlp, false},
      {"log", NaturalLog, logq, 0.5L, kTrigUlp, false},
      {"log", NaturalLog, logq, 1.0L + 53.5L / 128, kTrigUlp, false},  // where log(c/2) takes over
      {"log", NaturalLog, logq, 2.0L - 0.5L / 128, kTrigUlp, false},   // c = 2 from here on
      {"atan", ArcTangent, atanq, 0x1p-8L, 0.52, true},
      {"atan", ArcTangent, atanq, 0x1p8L, 0.52, true},
      {"atan", ArcTangent, atanq, 0x1p-32L, 0.52, true},
      {"atan", ArcTangent, atanq, 1.0L, 0.52, true},
      // Just below a table point (or an octave), x rounded to double is
      // the point itself: the point above is used.
      {"atan", ArcTangent, atanq, 1.5L, 0.52, true},
      {"atan", ArcTangent, atanq, 2.0L, 0.52, true},
      {"atan", ArcTangent, atanq, 0x1.fcp-5L, 0.52, true},
  };
  for (const Point& p : points) {
    for (const long double x : WithNeighbours(p.centre, 3)) {
      if (!std::isfinite(x)) continue;
      EXPECT_LE(UlpError(p.f(x), p.reference(x)), p.bound)
          << p.name << "(" << std::hexfloat << x << ")";
      if (p.odd_or_any_sign) {
        EXPECT_LE(UlpError(p.f(-x), p.reference(-x)), p.bound)
            << p.name << "(" << std::hexfloat << -x << ")";
      }
    }
  }
}

// ---------------------------------------------------------------- tables

namespace tables {
using namespace sgp4ephem::detail::elementary_tables;
#include "astro/elementary_tables.inc"
}  // namespace tables

// Number of significant bits of v (0 for v = 0).
int SignificantBits(long double v) {
  if (v == 0.0L) return 0;
  int exponent;
  long double m = std::frexp(std::fabs(v), &exponent);
  int bits = 0;
  while (m != 0.0L) {
    m = m * 2.0L;
    const long double whole = std::floor(m);
    m -= whole;
    ++bits;
  }
  return bits;
}

TEST(ElementaryTables, PiOverSixtyFourPiecesAreShortAndSumToPiOverSixtyFour) {
  // Pieces 0-2 must have at most 39 bits so that k * piece is exact for
  // |k| < 2^25; together with piece 3 they carry pi/64 beyond 113 bits.
  __float128 sum = 0;
  for (int i = 0; i < 4; ++i) {
    if (i < 3) {
      EXPECT_LE(SignificantBits(tables::kPiOverSixtyFourPart[i]), 39) << i;
    }
    sum += static_cast<__float128>(tables::kPiOverSixtyFourPart[i]);
  }
  EXPECT_LE(fabsq(sum - M_PIq / 64), ldexpq(1.0, -115));
  EXPECT_LE(fabsq(static_cast<__float128>(tables::kPiOverSixtyFourPart[0]) +
                  static_cast<__float128>(tables::kPiOverSixtyFourPart[1]) - M_PIq / 64),
            ldexpq(1.0, -82));
}

TEST(ElementaryTables, SinCosRowsMatchQuadPrecision) {
  // Heads of at most 32 bits (so head * 32-bit remainder is exact), head +
  // tail within 2^-84 of sin/cos(j pi/64), and exact zeros and ones at the
  // quarter turns.
  for (int j = 0; j < 128; ++j) {
    const tables::SinCosEntry& e = tables::kSinCosTable[j];
    const __float128 a = M_PIq * j / 64;
    EXPECT_LE(SignificantBits(e.sin_hi), 32) << j;
    EXPECT_LE(SignificantBits(e.cos_hi), 32) << j;
    const __float128 s = static_cast<__float128>(e.sin_hi) + static_cast<__float128>(e.sin_lo);
    const __float128 c = static_cast<__float128>(e.cos_hi) + static_cast<__float128>(e.cos_lo);
    EXPECT_LE(fabsq(s - sinq(a)), ldexpq(1.0, -84)) << j;
    EXPECT_LE(fabsq(c - cosq(a)), ldexpq(1.0, -84)) << j;
    if (j % 32 == 0) {
      EXPECT_EQ(std::fabs(e.sin_hi) + std::fabs(e.cos_hi), 1.0) << j;
      EXPECT_EQ(e.sin_lo, 0.0) << j;
      EXPECT_EQ(e.cos_lo, 0.0) << j;
    }
  }
}

TEST(ElementaryTables, ExpRowsMatchQuadPrecision) {
  EXPECT_LE(SignificantBits(tables::kLn2Over256Part[0]), 41);
  EXPECT_LE(fabsq(static_cast<__float128>(tables::kLn2Over256Part[0]) +
                  static_cast<__float128>(tables::kLn2Over256Part[1]) - M_LN2q / 256),
            ldexpq(1.0, -110));
  for (int j = 0; j < 256; ++j) {
    const tables::ExpEntry& e = tables::kExpTable[j];
    const __float128 v = exp2q(static_cast<__float128>(j) / 256);
    EXPECT_LE(SignificantBits(e.hi), 32) << j;
    EXPECT_LE(fabsq(static_cast<__float128>(e.hi) + static_cast<__float128>(e.lo) - v),
              ldexpq(1.0, -84))
        << j;
  }
}

TEST(ElementaryTables, LogRowsMatchQuadPrecision) {
  // ln2's head and every log head are multiples of 2^-49, so e * ln2_hi +
  // log_hi is exact; heads + tails within 2^-100 of the logarithms.
  const __float128 grid = ldexpq(1.0, 49);
  const __float128 h = static_cast<__float128>(tables::kLn2Part[0]) * grid;
  EXPECT_EQ(h, floorq(h));
  EXPECT_LE(fabsq(static_cast<__float128>(tables::kLn2Part[0]) +
                  static_cast<__float128>(tables::kLn2Part[1]) - M_LN2q),
            ldexpq(1.0, -110));
  for (int i = 0; i <= 128; ++i) {
    const tables::LogEntry& e = tables::kLogTable[i];
    const __float128 c = 1 + static_cast<__float128>(i) / 128;
    EXPECT_EQ(static_cast<__float128>(e.c), c) << i;
    EXPECT_EQ(static_cast<__float128>(e.c_minus_one), c - 1) << i;
    EXPECT_LE(fabsq(static_cast<__float128>(e.inverse) * c - 1), ldexpq(1.0, -52)) << i;
    const __float128 lh = static_cast<__float128>(e.log_hi) * grid;
    EXPECT_EQ(lh, floorq(lh)) << i;
    const __float128 log = i >= tables::kLogHalveFrom ? logq(c / 2) : logq(c);
    EXPECT_LE(fabsq(static_cast<__float128>(e.log_hi) + static_cast<__float128>(e.log_lo) - log),
              ldexpq(1.0, -100))
        << i;
  }
}

TEST(ElementaryTables, AtanRowsMatchQuadPrecision) {
  for (int e = -8; e < 8; ++e) {
    for (int m = 0; m < 64; ++m) {
      const tables::AtanEntry& row = tables::kAtanTable[(e + 8) * 64 + m];
      const __float128 c = ldexpq(64.5Q + m, e - 6);
      EXPECT_EQ(static_cast<__float128>(row.c), c) << e << " " << m;
      EXPECT_LE(fabsq(static_cast<__float128>(row.atan_hi) + static_cast<__float128>(row.atan_lo) -
                      atanq(c)),
                ldexpq(1.0, -104) * atanq(c))
          << e << " " << m;
    }
  }
}

}  // namespace
}  // namespace sgp4ephem::detail
