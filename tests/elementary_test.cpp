// The elementary functions against two yardsticks:
//  - glibc's own long double function: the result must be the very same
//    long double on nearly every argument, since the program's output is
//    compared digit by digit with a glibc-based one;
//  - a 113-bit reference from libquadmath: the error must never exceed
//    glibc's on the same arguments (glibc's sinl/cosl reach 1.4 ulp beyond
//    pi/4, so "below 1 ulp" holds only where glibc's does).
// Arguments are drawn from fixed-seed random streams over the ranges the
// model meets. Each range prints its agreement rate and maximum errors.

#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "astro/elementary.hpp"

namespace sgp4 {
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
  long agree = 0;
  double max_ulp = 0.0;        // ours against the reference
  double max_ulp_glibc = 0.0;  // glibc against the reference
  long double worst = 0.0L;    // argument of max_ulp
  std::vector<long double> disagreements;  // first few, for the message
};

RangeStats Measure(Function ours, Function glibc, Reference reference,
                   const std::vector<long double>& arguments) {
  RangeStats stats;
  for (const long double x : arguments) {
    const long double mine = ours(x);
    const long double theirs = glibc(x);
    const __float128 exact = reference(static_cast<__float128>(x));
    ++stats.count;
    if (SameBits(mine, theirs)) {
      ++stats.agree;
    } else if (stats.disagreements.size() < 5) {
      stats.disagreements.push_back(x);
    }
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
  double min_agreement;  // fraction of arguments with glibc's exact bits
};

// Agreement floors: the measured rate is 100% in every range (200000
// arguments each); the floor 0.9999 allows a stray midpoint case or two
// while any systematic difference (a wrong quadrant, a lost low part, a
// bad table row) fails by far. Error ceilings: glibc's own maximum on the
// same arguments, and never above 1.5 ulp.
constexpr long double kPi = 3.14159265358979323846264338327950288L;
const RangeCase kRangeCases[] = {
    {"sin [-pi/4, pi/4]", Sine, GlibcSin, sinq, -kPi / 4, kPi / 4, false, 0.9999},
    {"sin [-2pi, 2pi]", Sine, GlibcSin, sinq, -2 * kPi, 2 * kPi, false, 0.9999},
    {"sin [-1e3, 1e3]", Sine, GlibcSin, sinq, -1e3L, 1e3L, false, 0.9999},
    {"sin [-1e5, 1e5]", Sine, GlibcSin, sinq, -1e5L, 1e5L, false, 0.9999},
    {"sin [-1e6, 1e6]", Sine, GlibcSin, sinq, -1e6L, 1e6L, false, 0.9999},
    {"cos [-pi/4, pi/4]", Cosine, GlibcCos, cosq, -kPi / 4, kPi / 4, false, 0.9999},
    {"cos [-2pi, 2pi]", Cosine, GlibcCos, cosq, -2 * kPi, 2 * kPi, false, 0.9999},
    {"cos [-1e3, 1e3]", Cosine, GlibcCos, cosq, -1e3L, 1e3L, false, 0.9999},
    {"cos [-1e5, 1e5]", Cosine, GlibcCos, cosq, -1e5L, 1e5L, false, 0.9999},
    {"cos [-1e6, 1e6]", Cosine, GlibcCos, cosq, -1e6L, 1e6L, false, 0.9999},
    {"sincos.s [-2pi, 2pi]", SineOfPair, GlibcSin, sinq, -2 * kPi, 2 * kPi, false, 0.9999},
    {"sincos.c [-2pi, 2pi]", CosineOfPair, GlibcCos, cosq, -2 * kPi, 2 * kPi, false, 0.9999},
    {"sincos.s [-1e5, 1e5]", SineOfPair, GlibcSin, sinq, -1e5L, 1e5L, false, 0.9999},
    {"sincos.c [-1e5, 1e5]", CosineOfPair, GlibcCos, cosq, -1e5L, 1e5L, false, 0.9999},
    // ArcTangent, Exponential and NaturalLog are glibc's own for now; these
    // rows hold any replacement to the same standard.
    {"atan [-1e3, 1e3]", ArcTangent, GlibcAtan, atanq, -1e3L, 1e3L, false, 0.9999},
    {"atan |x| in [1e-6, 1e6]", ArcTangent, GlibcAtan, atanq, 1e-6L, 1e6L, true, 0.9999},
    {"exp [-20, 20]", Exponential, GlibcExp, expq, -20.0L, 20.0L, false, 0.9999},
    {"log [1e-6, 1e6]", NaturalLog, GlibcLog, logq, 1e-6L, 1e6L, true, 0.9999},
    {"log [0.99, 1.01]", NaturalLog, GlibcLog, logq, 0.99L, 1.01L, false, 0.9999},
};

constexpr int kArgumentsPerRange = 200000;  // 1e-4 resolution on the rates

class ElementaryRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ElementaryRange, SameBitsAsGlibcAndNoLessAccurate) {
  const RangeCase& c = GetParam();
  ArgumentStream stream(0x5EED0000u + static_cast<std::uint64_t>(c.lo * 7 + c.hi));
  std::vector<long double> arguments(kArgumentsPerRange);
  for (long double& x : arguments) {
    x = c.log_uniform ? stream.LogUniform(c.lo, c.hi) : stream.Uniform(c.lo, c.hi);
  }
  const RangeStats s = Measure(c.ours, c.glibc, c.reference, arguments);
  const double agreement = static_cast<double>(s.agree) / static_cast<double>(s.count);
  std::printf("%-22s agree %.5f%%  max ulp %.4f (glibc %.4f)  worst x %.21Lg\n", c.name,
              100.0 * agreement, s.max_ulp, s.max_ulp_glibc, s.worst);
  std::string examples;
  for (const long double x : s.disagreements) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " %La", x);
    examples += buf;
  }
  EXPECT_LE(s.max_ulp, s.max_ulp_glibc) << c.name << " worst argument " << static_cast<double>(s.worst);
  EXPECT_LT(s.max_ulp, 1.5) << c.name << " worst argument " << static_cast<double>(s.worst);
  EXPECT_GE(agreement, c.min_agreement) << c.name << " first disagreements:" << examples;
}

INSTANTIATE_TEST_SUITE_P(Ranges, ElementaryRange, ::testing::ValuesIn(kRangeCases),
                         [](const ::testing::TestParamInfo<RangeCase>& info) {
                           std::string n;
                           for (const char* p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n + "_" + std::to_string(info.index);
                         });

// ---------------------------------------------------------------- special values

// Arguments where a fast path, a fallback or a sign is easy to get wrong.
// Each must give glibc's exact bits (sign of zero and NaN-ness included).
std::vector<long double> SpecialArguments() {
  const long double inf = std::numeric_limits<long double>::infinity();
  std::vector<long double> v = {
      0.0L, -0.0L, 0x1p-16445L /* smallest subnormal */, -0x1p-16382L /* smallest normal */,
      0x1p-40L, -0x1p-34L, 0x1p-33L, 0x1.fffffffffffffffep-34L, 1e-10L, 0.1484375L,
      -0.1484375L, std::nextafter(0.1484375L, 0.0L), kPi / 4, -kPi / 4, 1.0L, -1.0L,
      0x1p20L /* first glibc-only argument */, std::nextafter(0x1p20L, 0.0L), -0x1p20L, 1e7L,
      1e22L, 0x1p16383L, -0x1p16383L, inf, -inf, std::numeric_limits<long double>::quiet_NaN()};
  // The long doubles nearest to k*pi/2 and their neighbours: the reduced
  // angle is tiny there and relies on the full 196-bit pi/2.
  for (const int k : {1, 2, 3, 4, 5, 7, 10, 100, 1000, 12345, 100000, 600000}) {
    const long double nearest = static_cast<long double>(k * (M_PIq / 2));
    long double up = nearest, down = nearest;
    v.push_back(nearest);
    v.push_back(-nearest);
    for (int i = 0; i < 3; ++i) {
      up = std::nextafter(up, inf);
      down = std::nextafter(down, -inf);
      v.push_back(up);
      v.push_back(down);
    }
  }
  return v;
}

struct SpecialCase {
  const char* name;
  Function ours;
  Function glibc;
};

const SpecialCase kSpecialCases[] = {
    {"sin", Sine, GlibcSin},          {"cos", Cosine, GlibcCos},
    {"sincos.s", SineOfPair, GlibcSin}, {"sincos.c", CosineOfPair, GlibcCos},
    {"atan", ArcTangent, GlibcAtan},  {"exp", Exponential, GlibcExp},
    {"log", NaturalLog, GlibcLog},
};

TEST(ElementarySpecialValues, SameBitsAsGlibc) {
  for (const SpecialCase& c : kSpecialCases) {
    for (const long double x : SpecialArguments()) {
      const long double mine = c.ours(x), theirs = c.glibc(x);
      EXPECT_TRUE(SameBits(mine, theirs))
          << c.name << "(" << static_cast<double>(x) << " = " << std::hexfloat << x
          << ") gives " << mine << ", glibc " << theirs;
    }
  }
}

TEST(ElementarySpecialValues, NearMultiplesOfHalfPiBelowOneUlp) {
  // Where the reduced angle is tiny glibc keeps it as one rounded long
  // double, which is exact enough here; both must be well inside 1 ulp.
  for (const long double x : SpecialArguments()) {
    if (!(std::fabs(x) > 1.0L && std::fabs(x) < 0x1p20L)) continue;
    EXPECT_LT(UlpError(Sine(x), sinq(x)), 1.0) << std::hexfloat << x;
    EXPECT_LT(UlpError(Cosine(x), cosq(x)), 1.0) << std::hexfloat << x;
  }
}

// ---------------------------------------------------------------- tables

namespace tables {
struct SinCosEntry {
  double sin_hi;
  double cos_hi;
  double sin_lo;
  double cos_lo;
};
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

TEST(ElementaryTables, HalfPiPiecesAreShortAndSumToHalfPi) {
  // Pieces 0-2 must have at most 44 bits so that k * piece is exact for
  // |k| < 2^20; together with piece 3 they carry pi/2 beyond 113 bits.
  __float128 sum = 0;
  for (int i = 0; i < 4; ++i) {
    if (i < 3) {
      EXPECT_LE(SignificantBits(tables::kHalfPiPart[i]), 44) << i;
    }
    sum += static_cast<__float128>(tables::kHalfPiPart[i]);
  }
  EXPECT_LE(fabsq(sum - M_PIq / 2), ldexpq(1.0, -111));
  EXPECT_LE(fabsq(static_cast<__float128>(tables::kHalfPiPart[0]) +
                  static_cast<__float128>(tables::kHalfPiPart[1]) - M_PIq / 2),
            ldexpq(1.0, -87));
}

TEST(ElementaryTables, SinCosRowsMatchQuadPrecision) {
  // Heads of at most 32 bits (so head * 32-bit remainder is exact), head +
  // tail within 2^-84 of sin/cos(j/128).
  ASSERT_GE(tables::kSinCosEntries, 102);  // |r| <= pi/4 + tiny needs j <= 101
  for (int j = 0; j < tables::kSinCosEntries; ++j) {
    const tables::SinCosEntry& e = tables::kSinCosTable[j];
    const __float128 a = static_cast<__float128>(j) / 128;
    EXPECT_LE(SignificantBits(e.sin_hi), 32) << j;
    EXPECT_LE(SignificantBits(e.cos_hi), 32) << j;
    const __float128 s = static_cast<__float128>(e.sin_hi) + static_cast<__float128>(e.sin_lo);
    const __float128 c = static_cast<__float128>(e.cos_hi) + static_cast<__float128>(e.cos_lo);
    EXPECT_LE(fabsq(s - sinq(a)), ldexpq(1.0, -84)) << j;
    EXPECT_LE(fabsq(c - cosq(a)), ldexpq(1.0, -84)) << j;
  }
}

}  // namespace
}  // namespace sgp4
