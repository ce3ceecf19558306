// Table-driven sine, cosine, exponential, logarithm and arc tangent in
// 80-bit long double.
//
// Aim: nearly correctly rounded results (an error of 0.5 ulp plus a few
// thousandths), at a fraction of the cost of glibc's long double functions,
// which are not correctly rounded either (measured against 113-bit
// references: sinl/cosl misround about 2.5% of arguments beyond pi/4 with
// errors up to 1.4 ulp, expl 12% up to 1.05 ulp, logl 3-22% up to 0.9 ulp,
// atanl about 1% up to 0.6 ulp).
//
// Sine, cosine, exp and log share one pattern. The argument is reduced to
// a table point plus a small remainder r, kept in two parts r1 + r2 where
// r1 has at most 32 significant bits. The table holds the function at the
// point as hi + lo with hi of 32 bits, so the leading product hi * r1 is
// exact; head = hi + hi * r1 (or an exact sum) is formed with its rounding
// error, and everything else (lo, r2, a short polynomial in r) is a small
// tail added once at the end. The tail is at most about 2^-10 of the
// result, so its own rounding errors stay near 2^-74 of the result, and the
// single final rounding of head + tail decides the result. Arc tangent
// adds atan c from a table to atan u, u = (x - c)/(1 + x c) from one
// division; u is at most 2^-6.6 of the result, so the quotient's rounding
// costs up to about 0.01 ulp.
//
// For speed on the x87: polynomials by Estrin's scheme (short chains of
// dependent operations); no call, no division (but in ArcTangent), no
// change of the x87 control word on the fast paths (integers go through
// double and the SSE conversion); constants and table values in double
// where that is exact enough, since a double is a memory operand of an x87
// multiplication while a long double needs its own 80-bit load; and an
// order of operations that keeps the eight x87 registers from spilling
// (see StartRow and FinishRow).
//
// The tables and split constants come from tools/make_elementary_tables.cpp.
#include "astro/elementary.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

#include "astro/elementary_table_entries.hpp"

namespace sgp4ephem::detail {
namespace {

using elementary_tables::AtanEntry;
using elementary_tables::ExpEntry;
using elementary_tables::LogEntry;
using elementary_tables::SinCosEntry;

#include "astro/elementary_tables.inc"

// ------------------------------------------------------------ helpers

// 1.5 * 2^63: for |v| < 2^62, (v + kIntegerShift) has the spacing 1, so
// (v + kIntegerShift) - kIntegerShift is v rounded to the nearest integer,
// without a call to rintl.
constexpr long double kIntegerShift = 0x1.8p63L;

// SmallInteger
// Given:    k, a whole number with |k| < 2^53.
// Returned: k as an integer.
// Notes:    through double and the SSE conversion, which needs no change of
//           the x87 control word (a direct long double to integer
//           conversion switches the rounding mode twice).
inline std::int64_t SmallInteger(long double k) {
  return static_cast<std::int64_t>(static_cast<double>(k));
}

// The bits of a long double: 64-bit mantissa (explicit leading bit) and the
// sign with the 15-bit biased exponent (bytes 0-7 and 8-9 of the x87
// format).
struct LongDoubleBits {
  std::uint64_t mantissa;
  std::uint16_t sign_exponent;
};

inline LongDoubleBits BitsOf(const long double& x) {
  LongDoubleBits b;
  std::memcpy(&b.mantissa, &x, 8);
  std::memcpy(&b.sign_exponent, reinterpret_cast<const char*>(&x) + 8, 2);
  return b;
}

// PowerOfTwo
// Given:    e, -16382 <= e <= 16383. Returned: 2^e exactly.
inline long double PowerOfTwo(int e) {
  long double v = 0.0L;
  const std::uint64_t mantissa = 0x8000000000000000u;
  const std::uint16_t sign_exponent = static_cast<std::uint16_t>(e + 16383);  // exponent bias
  std::memcpy(&v, &mantissa, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &sign_exponent, 2);
  return v;
}

// TwoSum
// Given:    a, b, any magnitudes.
// Returned: s = fl(a + b) and e with s + e == a + b exactly.
inline void TwoSum(long double a, long double b, long double& s, long double& e) {
  s = a + b;
  const long double b_part = s - a;
  const long double a_part = s - b_part;
  e = (a - a_part) + (b - b_part);
}

// ------------------------------------------------------------ sin / cos

// 64/pi as a double; it only picks the table point, so its rounding does
// not matter (the reduction is exact whatever k it picks).
constexpr double kSixtyFourOverPi = 20.371832715762602978;

// The first piece of pi/64 has 39 bits, so it is an exact double (a double
// operand loads faster on the x87 than a long double one).
constexpr double kPiOver64Piece0 = static_cast<double>(kPiOverSixtyFourPart[0]);
static_assert(kPiOver64Piece0 == kPiOverSixtyFourPart[0]);

// pi/64 - P0 rounded to long double: with P0 it gives pi/64 to 103 bits,
// an error below 2^-83 for |k| < 2^24.35.
constexpr long double kPiOver64Rest = kPiOverSixtyFourPart[1] + kPiOverSixtyFourPart[2];

// Below this the reduction is fast and exact: |k| <= 2^24.35 has at most
// 25 bits, so k times a 39-bit piece of pi/64 is exact.
constexpr long double kFastLimit = 0x1p20L;

// BelowFastLimit
// Given:    x. Returned: |x| < 2^20 (false for infinities and NaN).
// Notes:    a floating-point test: reading the exponent bits of an x that
//           is also computed with makes GCC copy it through an 80-bit store.
inline bool BelowFastLimit(long double x) { return std::fabs(x) < kFastLimit; }

// 1.5 * 2^26: adding and subtracting it rounds |t| <= 2^-5.3 to a multiple
// of 2^-37, i.e. to at most 32 significant bits.
constexpr long double kSplit37 = 0x1.8p26L;

// Below this |r1| a result near zero (sin at j = 0, 64; cos at j = 32, 96)
// needs the reduced angle to more than the fast path's absolute 2^-83
// (2^-83 / 2^-9 = 2^-74 of the result): there the accurate reduction is
// used (8% of the calls at those rows, about 0.1% of all calls).
constexpr long double kTinyRemainder = 0x1p-9L;

// Below this |x|, sin x rounds to x: x^3/6 < 2^-66.5 |x|, under half an ulp.
constexpr long double kSineIsArgument = 0x1p-32L;

// Taylor coefficients of sin r - r and cos r - 1 for |r| <= pi/128 + tiny;
// the first omitted terms (r^11/11!, r^10/10!) are below 2^-78 of the
// result. -1/6 is split into two doubles (a long double constant costs an
// 80-bit load): as one double its rounding would cost 2^-68 of the result;
// the others' rounding (2^-54 relative) costs under 2^-80.
constexpr double kS3 = -1.0 / 6.0;
constexpr double kS3Low = static_cast<double>(-1.0L / 6.0L - static_cast<long double>(kS3));
constexpr double kS5 = 1.0 / 120.0;
constexpr double kS7 = -1.0 / 5040.0;
constexpr double kS9 = 1.0 / 362880.0;
constexpr double kC2 = -0.5;
constexpr double kC4 = 1.0 / 24.0;
constexpr double kC6 = -1.0 / 720.0;
constexpr double kC8 = 1.0 / 40320.0;

// The first part of sin(a + r) at a table row (S, C) = (sin a, cos a):
// sin(a + r) = S cos r + C sin r
//            = S_hi + C_hi r1 + [S_lo + C_hi r2 + C_lo r] + [C ps + S pc]
// with ps = sin r - r, pc = cos r - 1. C_hi r1 is exact (32 x 32 bits) and
// S_hi + C_hi r1 is summed exactly (|S_hi| >= 0.049 > |r1| unless S_hi =
// 0), giving head; early is the first bracket. Both brackets together are
// at most 2^-10.7 of the result.
struct RowStart {
  long double head;
  long double early;
};

// StartRow
// Given:    a table row and r = r1 + r2 (r rounded).
// Returned: head and the first bracket.
// Notes:    done before the polynomials, so that r1 and r2 are no longer
//           live there (the x87 has eight registers; spills cost 80-bit
//           stores and loads).
inline RowStart StartRow(const SinCosEntry& e, long double r1, long double r2, long double r) {
  const long double sh = e.sin_hi, ch = e.cos_hi;
  const long double p = ch * r1;
  RowStart v;
  v.head = sh + p;
  const long double err = p - (v.head - sh);
  v.early = (e.sin_lo + err) + (ch * r2 + e.cos_lo * r);
  // Keep GCC from sinking these sums down to their use after the
  // polynomials, where they would be spilled.
  asm volatile("" : "+t"(v.early));
  return v;
}

// FinishRow
// Given:    the row, its start, and ps = sin r - r, pc = cos r - 1.
// Returned: sin(a + r), the one rounding of head + the brackets.
inline long double FinishRow(const SinCosEntry& row, const RowStart& v, long double ps,
                             long double pc) {
  // Each table double is a memory operand of its own product. The empty asm
  // hides the row's address, so that GCC loads the values again here rather
  // than keeping those StartRow loaded alive (and spilled, in 80 bits)
  // across the polynomials.
  const SinCosEntry* e = &row;
  asm("" : "+r"(e));
  const long double late = (ps * e->cos_hi + pc * e->sin_hi) + (ps * e->cos_lo + pc * e->sin_lo);
  return v.head + (v.early + late);
}

// SinPart / CosPart
// Given:    r, |r| <= pi/128 + tiny, z = r^2, z2 = z^2.
// Returned: sin r - r / cos r - 1 (Estrin's scheme).
inline long double SinPart(long double r, long double z, long double z2) {
  // kS3 + (kS3Low + z kS5) keeps kS3Low: the outer sum is in long double.
  return (r * z) * ((kS3 + (kS3Low + z * kS5)) + z2 * (kS7 + z * kS9));
}
inline long double CosPart(long double z, long double z2) {
  return z * ((kC2 + z * kC4) + z2 * (kC6 + z * kC8));
}

// SinNearZero
// Given:    x, the multiple k of pi/64 nearest to it and the table row whose
//           sine is 0, so that sin x or cos x is cos_hi * sin(x - k pi/64)
//           (cos_hi = +-1), where |x - k pi/64| is below about
//           kTinyRemainder.
// Returned: that value, nearly correctly rounded.
// Notes:    repeats the reduction with pi/64 to 181 bits and exact sums, so
//           that r is known to about 2^-160 absolute: enough even at the
//           closest approach of a long double below 2^20 to a multiple of
//           pi (about 2^-72). Rare, so written for accuracy alone.
[[gnu::noinline]] long double SinNearZero(long double x, unsigned row) {
  if (std::fabs(x) < kSineIsArgument) return x;  // only sin comes here with k = 0
  // k again, as the caller found it: kept out of the caller, where it
  // would have to be saved in 80 bits on every call for this rare path.
  const long double k = (x * kSixtyFourOverPi + kIntegerShift) - kIntegerShift;
  const long double t = x - k * kPiOverSixtyFourPart[0];
  long double s1, e1, s2, e2, rh, rl;
  TwoSum(t, -(k * kPiOverSixtyFourPart[1]), s1, e1);
  TwoSum(s1, -(k * kPiOverSixtyFourPart[2]), s2, e2);
  const long double tail = (e1 + e2) - k * kPiOverSixtyFourPart[3];
  TwoSum(s2, tail, rh, rl);
  const long double z = rh * rh;
  const long double sin_r =
      rh + (rl + (rh * z) * ((-1.0L / 6.0L) + z * (kS5 + z * (kS7 + z * kS9))));
  return kSinCosTable[row].cos_hi * sin_r;
}

// Reduction
// Given:    x, |x| < 2^20.
// Returned: k, the multiple of pi/64 nearest to x (as a long double and
//           mod 128), t = x - k P0 (exact: k P0 is exact, Sterbenz), and
//           r1, t rounded to 32 significant bits.
struct Reduction {
  long double k;
  unsigned index;
  long double t;
  long double r1;
};

inline Reduction Reduce(long double x) {
  Reduction v;
  const long double shifted = x * kSixtyFourOverPi + kIntegerShift;
  v.k = shifted - kIntegerShift;
  v.index = static_cast<unsigned>(SmallInteger(v.k)) & 127u;
  v.t = x - v.k * kPiOver64Piece0;
  v.r1 = (v.t + kSplit37) - kSplit37;
  return v;
}

// SecondParts
// Given:    the reduction of x.
// Returned: r = t - k P' rounded (P' = pi/64 - P0 to 103 bits) and r2 =
//           r - r1.
// Notes:    r is formed directly, so that the polynomials need not wait for
//           r2: its rounding (2^-64 relative) only touches their small
//           values. t - r1 is exact and r2 = (t - r1) - k P' rounds at
//           |r2| <= 2^-18.6, so r1 + r2 is r to about 2^-83 absolute.
inline void SecondParts(const Reduction& v, long double& r, long double& r2) {
  const long double kp = v.k * kPiOver64Rest;
  r = v.t - kp;
  r2 = (v.t - v.r1) - kp;
}

// SinOrCos
// Given:    x, |x| < 2^20; kQuarterTurns = 0 for sin x, 1 for cos x
//           (cos x = sin(x + pi/2), i.e. the table row 32 further on).
// Returned: sin x or cos x.
template <unsigned kQuarterTurns>
[[gnu::always_inline]] inline long double SinOrCos(long double x) {
  const Reduction v = Reduce(x);
  const unsigned row = (v.index + 32u * kQuarterTurns) & 127u;
  if ((row & 63u) == 0 && std::fabs(v.r1) < kTinyRemainder) {
    return SinNearZero(x, row);
  }
  long double r, r2;
  SecondParts(v, r, r2);
  const SinCosEntry& e = kSinCosTable[row];
  const RowStart start = StartRow(e, v.r1, r2, r);
  const long double z = r * r;
  const long double z2 = z * z;
  return FinishRow(e, start, SinPart(r, z, z2), CosPart(z, z2));
}

// ------------------------------------------------------------ exp

// 256/ln2 as a double; it only picks the table point.
constexpr double kTwoFiftySixOverLn2 = 369.32993046757463;

// ln2/256 = P0 + P1 as doubles: P0 has 41 bits (exact double), P1 is the
// rest to 53 bits, so P0 + P1 is ln2/256 to 94 bits, an error below 2^-80
// for |k| < 2^22.01 (|x| < 11357); a double operand loads faster.
constexpr double kLn2Over256Piece0 = static_cast<double>(kLn2Over256Part[0]);
constexpr double kLn2Over256Piece1 = static_cast<double>(kLn2Over256Part[1]);
static_assert(kLn2Over256Piece0 == kLn2Over256Part[0]);

// The fast path keeps e^x a normal number: e^x > 2^-16382 for x > -11355.13
// and e^x < 2^16384 for x < 11356.52.
constexpr long double kExpLow = -11355.0L;
constexpr long double kExpHigh = 11356.0L;

// 1.5 * 2^22: rounds |t| <= 2^-9.5 to a multiple of 2^-41 (32 bits at most).
constexpr long double kSplit41 = 0x1.8p22L;

// Taylor coefficients of e^r - 1 - r for |r| <= ln2/512 + tiny; the first
// omitted term r^7/7! is below 2^-78.
constexpr double kE2 = 0.5;
constexpr double kE3 = 1.0 / 6.0;
constexpr double kE4 = 1.0 / 24.0;
constexpr double kE5 = 1.0 / 120.0;
constexpr double kE6 = 1.0 / 720.0;

// ------------------------------------------------------------ log

// 1.5 * 2^23: rounds |q| <= 2^-8 to a multiple of 2^-40 (32 bits at most).
constexpr long double kSplit40 = 0x1.8p23L;

// 2^-63: the weight of the last mantissa bit of a number in [1, 2).
constexpr long double kTwoToMinus63 = 0x1p-63L;

// Taylor coefficients of log(1 + r) - r for |r| <= 2^-8; the first omitted
// term r^10/10 is below 2^-83, i.e. 2^-75 of the smallest result the table
// point leaves (log(1 + r) near r, or |log c| >= 2^-8). 1/3 is kept in long
// double: as a double its rounding would cost 2^-80 of r.
constexpr long double kL3 = 1.0L / 3.0L;
constexpr double kL2 = -0.5;
constexpr double kL4 = -0.25;
constexpr double kL5 = 0.2;
constexpr double kL6 = -1.0 / 6.0;
constexpr double kL7 = 1.0 / 7.0;
constexpr double kL8 = -0.125;
constexpr double kL9 = 1.0 / 9.0;

// ------------------------------------------------------------ atan

// Biased exponents (of a double) of 2^-8 and 2^8: the table covers
// [2^-8, 2^8).
constexpr int kAtanTableLowExponent = 1023 - 8;
constexpr int kAtanTableHighExponent = 1023 + 8;

// Below this |x|, atan x rounds to x: x^3/3 < 2^-65.6 |x|.
constexpr long double kAtanIsArgument = 0x1p-32L;

// Taylor coefficients of atan u - u for |u| <= 2^-7 (table) or 2^-8 (small
// and large arguments); the first omitted term u^11/11 is below 2^-80 of the
// result. 1/3 is kept in long double as in NaturalLog.
constexpr long double kA3 = -1.0L / 3.0L;
constexpr double kA5 = 0.2;
constexpr double kA7 = -1.0 / 7.0;
constexpr double kA9 = 1.0 / 9.0;

// AtanSeries
// Given:    u with |u| <= 2^-7. Returned: atan u - u.
inline long double AtanSeries(long double u) {
  const long double z = u * u;
  const long double z2 = z * z;
  return (u * z) * ((kA3 + z * kA5) + z2 * (kA7 + z * kA9));
}

}  // namespace

// SineCosineNearAxis
// Given:    x, |x| < 2^20, within about kTinyRemainder of a multiple of pi/2.
// Returned: sin x and cos x; the one near zero from the accurate reduction.
// Notes:    out of line: rare, and it would crowd the fast path's registers.
//           The pair is returned by value, so that the caller's variables
//           need no address (which would keep them in memory throughout
//           the caller once this is inlined).
struct SinCosPair {
  long double sin;
  long double cos;
};
[[gnu::noinline]] static SinCosPair SineCosineNearAxis(long double x) {
  const unsigned sin_row = Reduce(x).index;
  const unsigned cos_row = (sin_row + 32u) & 127u;
  return SinCosPair{(sin_row & 63u) == 0 ? SinNearZero(x, sin_row) : SinOrCos<0>(x),
                    (cos_row & 63u) == 0 ? SinNearZero(x, cos_row) : SinOrCos<1>(x)};
}

long double Sine(long double x) {
  // From 2^20 on, and for infinities and NaN, glibc does the work.
  if (!BelowFastLimit(x)) return sinl(x);
  return SinOrCos<0>(x);
}

long double Cosine(long double x) {
  if (!BelowFastLimit(x)) return cosl(x);  // as in Sine
  return SinOrCos<1>(x);
}

void SineCosine(long double x, long double& s, long double& c) {
  if (!BelowFastLimit(x)) {  // as in Sine
    // Through locals: the compiler joins the two calls into one that takes
    // the addresses of its results, and those should not be the caller's.
    const long double glibc_sin = sinl(x);
    const long double glibc_cos = cosl(x);
    s = glibc_sin;
    c = glibc_cos;
    return;
  }
  const Reduction v = Reduce(x);
  const unsigned sin_row = v.index;
  const unsigned cos_row = (v.index + 32u) & 127u;
  if ((v.index & 31u) == 0 && std::fabs(v.r1) < kTinyRemainder) {
    const SinCosPair pair = SineCosineNearAxis(x);
    s = pair.sin;
    c = pair.cos;
    return;
  }
  long double r, r2;
  SecondParts(v, r, r2);
  const SinCosEntry& es = kSinCosTable[sin_row];
  const SinCosEntry& ec = kSinCosTable[cos_row];
  // The polynomials once, then each row from start to finish, so that only
  // one row's values are live at a time.
  const long double z = r * r;
  const long double z2 = z * z;
  const long double ps = SinPart(r, z, z2);
  const long double pc = CosPart(z, z2);
  s = FinishRow(es, StartRow(es, v.r1, r2, r), ps, pc);
  c = FinishRow(ec, StartRow(ec, v.r1, r2, r), ps, pc);
}

long double Exponential(long double x) {
  // Overflow, underflow to subnormals or zero, infinities and NaN: glibc.
  if (!(x > kExpLow && x < kExpHigh)) return expl(x);
  // x = (256 e + j) ln2/256 + r, e^x = 2^e 2^(j/256) e^r.
  const long double k = (x * kTwoFiftySixOverLn2 + kIntegerShift) - kIntegerShift;
  const std::int64_t n = SmallInteger(k);
  const int e = static_cast<int>(n >> 8);  // arithmetic shift: floor(n / 256)
  const ExpEntry& entry = kExpTable[n & 255];
  // t exact (k P0 exact, Sterbenz); t - r1 exact; r2 rounds at 2^-27 or
  // less; r = t - k P1 rounded directly, for the polynomial alone.
  const long double t = x - k * kLn2Over256Piece0;
  const long double r1 = (t + kSplit41) - kSplit41;
  const long double kp = k * kLn2Over256Piece1;
  const long double r = t - kp;
  const long double r2 = (t - r1) - kp;
  // 2^(j/256) e^r = T_hi + T_hi r1 + [T_lo + T_hi r2 + T_lo r] + T p: T_hi r1
  // exact (32 x 32 bits), T_hi + T_hi r1 summed exactly (|T_hi r1| < T_hi).
  const long double th = entry.hi;
  const long double q = th * r1;
  const long double head = th + q;
  const long double err = q - (head - th);
  long double early = (entry.lo + err) + (th * r2 + entry.lo * r);
  asm volatile("" : "+t"(early));  // not sunk past the polynomial (see StartRow)
  const long double z = r * r;
  const long double p = z * ((kE2 + r * kE3) + z * ((kE4 + r * kE5) + z * kE6));
  const ExpEntry* again = &entry;
  asm("" : "+r"(again));  // fresh memory operands (see FinishRow)
  const long double value = head + (early + (p * again->hi + p * again->lo));
  // 2^e: as a double (an 8-byte store that the multiplication can read at
  // once) when it is one, otherwise built in the 80-bit format.
  if (e >= -1022 && e <= 1023) {
    return value * std::bit_cast<double>(static_cast<std::uint64_t>(e + 1023) << 52);
  }
  return value * PowerOfTwo(e);
}

long double NaturalLog(long double x) {
  const LongDoubleBits b = BitsOf(x);
  // Positive normal numbers only (biased exponent 1..32766, sign clear,
  // leading bit set); zero, negatives, subnormals, infinity, NaN: glibc.
  if (static_cast<unsigned>(b.sign_exponent) - 1u >= 32766u || (b.mantissa >> 63) == 0) {
    return logl(x);
  }
  // x = 2^e m, m in [1, 2); c = 1 + i/128 the nearest table point (i up to
  // 128); from kLogHalveFrom on the table holds log(c/2) and e counts one
  // more, so that results near 0 (x near 1 from below) come from c/2 = 1.
  const int i = static_cast<int>(((b.mantissa >> 55) - 255u) >> 1);  // round((m - 1) 128)
  const LogEntry& entry = kLogTable[i];
  const int e = static_cast<int>(b.sign_exponent) - 16383 + (i >= kLogHalveFrom ? 1 : 0);
  // m - 1 exactly: the 63 fraction bits as an integer, times 2^-63.
  const long double m_minus_one =
      static_cast<long double>(static_cast<std::int64_t>(b.mantissa & 0x7fffffffffffffffu)) *
      kTwoToMinus63;
  const long double d = m_minus_one - entry.c_minus_one;  // exact, |d| <= 2^-8
  // r = d/c = r1 + r2: r1 of 32 bits near d/c, r1 c exact (32 x 8 bits),
  // d - r1 c exact, and r2 = (d - r1 c)/c with a relative error that no
  // longer matters (|r2| < 2^-31 |r|).
  const long double c = entry.c, inverse = entry.inverse;
  const long double r1 = (d * inverse + kSplit40) - kSplit40;
  const long double r2 = (d - r1 * c) * inverse;
  const long double r = r1 + r2;
  const long double z = r * r;
  const long double z2 = z * z;
  const long double p =
      z * (((kL2 + r * kL3) + z * (kL4 + r * kL5)) + z2 * ((kL6 + r * kL7) + z * (kL8 + r * kL9)));
  // log x = e ln2 + log c + log(1 + r): T = e ln2_hi + log_hi is exact (both
  // multiples of 2^-49 below 2^14); T + r1 summed exactly (|T| >= 2^-8 >
  // |r1| unless T = 0).
  const long double le = static_cast<long double>(e);
  const long double th = le * kLn2Part[0] + entry.log_hi;
  const long double tl = le * kLn2Part[1] + entry.log_lo;
  const long double head = th + r1;
  const long double err = r1 - (head - th);
  const long double tail = ((tl + r2) + err) + p;
  return head + tail;
}

long double ArcTangent(long double x) {
  // The octave and the table point are read from x rounded to double: an
  // 8-byte store the integer load that follows gets at once, where the
  // 10-byte store of x itself would make the loads of its sign, exponent
  // and mantissa wait for it to reach the cache. The rounding can move a
  // point up to the next one (or to the next octave, or from just below
  // 2^8 to the large branch); a - c stays exact and u stays within its
  // bound but for a relative 2^-53, which the series does not feel.
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(static_cast<double>(x));
  const int biased = static_cast<int>((bits >> 52) & 0x7ffu);
  const long double a = std::fabs(x);
  long double value;
  if (biased < kAtanTableLowExponent) {
    // |x| < 2^-8: the series itself (and x itself below 2^-32, which keeps
    // the sign of zero and leaves subnormals alone).
    if (a < kAtanIsArgument) return x;
    value = a + AtanSeries(a);
  } else if (biased >= kAtanTableHighExponent) {
    // |x| >= 2^8, infinity, NaN: pi/2 - atan(1/a); 1/a <= 2^-8 carries a
    // relative error of 2^-64, i.e. 2^-72 of the result.
    const long double w = 1.0L / a;
    value = kHalfPi[0] + (kHalfPi[1] - (w + AtanSeries(w)));
  } else {
    // atan a = atan c + atan u, u = (a - c)/(1 + a c): a - c exact (within
    // a factor 2 of c), |u| <= 2^-7 a and <= 2^-8 for a >= 1.
    const int m = static_cast<int>((bits >> 46) & 63u);
    const AtanEntry& entry = kAtanTable[(biased - kAtanTableLowExponent) * 64 + m];
    const long double c = entry.c;
    const long double u = (a - c) / (1.0L + a * c);
    value = entry.atan_hi + ((u + AtanSeries(u)) + entry.atan_lo);
  }
  return (bits >> 63) != 0 ? -value : value;
}

}  // namespace sgp4ephem::detail
