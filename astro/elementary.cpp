// Table-driven sine and cosine in 80-bit long double.
//
// Why not glibc: its sinl/cosl reduce every argument above pi/4 with the
// multi-precision Payne-Hanek method, which dominated the catalogue run.
// Why so careful: the output is compared digit by digit with a program that
// uses glibc, so a result must be the same long double as glibc's, not just
// close to it. Measured against 113-bit references, glibc 2.36 is not
// correctly rounded as often as one might hope: 0.2% misroundings on
// [-pi/4, pi/4] (max error 0.53 ulp), and about 2.5% beyond, with errors up
// to 1.4 ulp, because below a reduced angle of 0.1484375 it drops the low
// part of the reduced angle. So these functions do not aim at correct
// rounding but at glibc's results:
//  - up to pi/4 glibc needs no reduction and its kernel is as fast as ours,
//    so it is called;
//  - a reduced angle below 0.1484375 goes to glibc's kernel as sinl/cosl of
//    the rounded reduced angle, which is exactly what glibc computes there
//    (and faster than our kernel);
//  - otherwise our kernel keeps about 75 good bits as an unevaluated sum
//    head + tail; where the exact value lies within 0.045 ulp of a rounding
//    midpoint (about 9% of those calls) glibc itself is called, since there
//    its own rounding error decides; elsewhere both round the same way.
//
// Methods (standard ones): Cody-Waite reduction by pi/2 split into pieces
// with trailing zero bits, the reduced angle kept as hi + lo; sin/cos of the
// nearest multiple of 1/128 from a table (hi + lo pairs) combined with
// Taylor series of the remainder (|d| <= 1/256). The tables and constants
// come from tools/make_elementary_tables.cpp.
#include "astro/elementary.hpp"

#include <cstdint>
#include <cstring>

namespace sgp4 {
namespace {

// One row of the sin/cos table: sin(j/128) = sin_hi + sin_lo, likewise cos.
struct SinCosEntry {
  double sin_hi;
  double cos_hi;
  double sin_lo;
  double cos_lo;
};

#include "astro/elementary_tables.inc"

// ------------------------------------------------------------ exact sums

// TwoSum
// Given:    a, b, any magnitudes.
// Returned: s = fl(a + b) and e with s + e == a + b exactly.
inline void TwoSum(long double a, long double b, long double& s, long double& e) {
  s = a + b;
  const long double b_part = s - a;
  const long double a_part = s - b_part;
  e = (a - a_part) + (b - b_part);
}

// FastTwoSum
// Given:    a, b with |a| >= |b| or a == 0.
// Returned: s = fl(a + b) and e with s + e == a + b exactly.
inline void FastTwoSum(long double a, long double b, long double& s, long double& e) {
  s = a + b;
  e = b - (s - a);
}

// 1.5 * 2^63: (v + it) - it is v rounded to the nearest integer (|v| < 2^62),
// since the spacing of long doubles in [2^63, 2^64) is 1; much cheaper on
// the x87 than a call to rintl.
constexpr long double kIntegerShift = 0x1.8p63L;

// SmallInteger
// Given:    v, a whole number with |v| < 2^31.
// Returned: v as an unsigned (two's complement for v < 0).
// Notes:    goes through double and the SSE conversion: a direct long double
//           to integer conversion switches the x87 rounding mode twice,
//           which is slow.
inline unsigned SmallInteger(long double v) {
  return static_cast<unsigned>(static_cast<int>(static_cast<double>(v)));
}

// ------------------------------------------------------------ sin / cos

// 2/pi rounded to long double; only picks the quadrant, so its last bit
// does not matter (the reduction below is exact whatever k it picks).
constexpr long double kTwoOverPi = 0.636619772367581343075535053490057448L;

// Below this the reduction is exact enough: k < 2^20 has at most 20 bits, so
// k times a 44-bit piece of pi/2 is exact in a 64-bit mantissa.
constexpr long double kFastLimit = 0x1p20L;

// pi/4 (rounded down a little): arguments up to it need no reduction.
constexpr long double kQuarterPi = 0x1.921fb54442d18p-1L;

// 1.5 * 2^23: adding and subtracting it rounds |d| <= 2^-8 to a multiple of
// 2^-40, i.e. to at most 32 significant bits, so that d1 times a 32-bit
// table value is exact.
constexpr long double kSplit40 = 0x1.8p23L;

// Taylor coefficients of sin d - d and cos d - 1 for |d| <= 2^-8; the first
// omitted terms (d^11/11!, d^10/10!) are below 2^-100. All but 1/6 are used
// as doubles: their rounding (2^-54 relative) then costs under 2^-90 of the
// result, and a double loads faster on the x87.
constexpr long double kS3 = -1.0L / 6.0L;
constexpr double kS5 = 1.0 / 120.0;
constexpr double kS7 = -1.0 / 5040.0;
constexpr double kS9 = 1.0 / 362880.0;
constexpr double kC2 = -0.5;
constexpr double kC4 = 1.0 / 24.0;
constexpr double kC6 = -1.0 / 720.0;
constexpr double kC8 = 1.0 / 40320.0;

// A reduced angle: x = quadrant * pi/2 + hi + lo (mod 2 pi),
// |hi + lo| <= pi/4 + 2^-60, |lo| <= ulp(hi).
struct ReducedAngle {
  long double hi;
  long double lo;
  unsigned quadrant;
};

// ReduceQuarterTurns
// Given:    x, radians, pi/4 < |x| < kFastLimit.
// Returned: x reduced by the nearest multiple k of pi/2, as hi + lo, and
//           k mod 4.
// Notes:    x - k*P1 and k*P2, k*P3 are exact; the two subtractions that may
//           round are caught by TwoSum, and k*P4 (< 2^-110) is rounded. The
//           absolute error is below 2^-170, far under what the kernel needs
//           even when x lies close to a multiple of pi/2.
inline ReducedAngle ReduceQuarterTurns(long double x) {
  ReducedAngle r;
  const long double k = (x * kTwoOverPi + kIntegerShift) - kIntegerShift;
  r.quadrant = SmallInteger(k) & 3u;
  const long double t = x - k * kHalfPiPart[0];
  long double s1, e1, s2, e2;
  TwoSum(t, -(k * kHalfPiPart[1]), s1, e1);
  TwoSum(s1, -(k * kHalfPiPart[2]), s2, e2);
  const long double tail = (e1 + e2) - k * kHalfPiPart[3];
  TwoSum(s2, tail, r.hi, r.lo);
  return r;
}

// Below this reduced angle glibc (2.36) evaluates sin/cos of the reduced
// angle rounded to one long double, dropping its low part (found by
// experiment: below 0.1484375 its results are those of sinl/cosl of the
// rounded angle; from [0.148, 0.149) on it keeps the low part). Doing the
// same is what makes the results agree.
constexpr long double kGlibcTailDropBelow = 0.1484375L;

// An unevaluated sum head + tail for one final rounding.
struct Sum2 {
  long double head;
  long double tail;
};

// The sin and cos kernels on one reduced angle |r| = j/128 + dh + dl.
class Kernel {
 public:
  // Given:    r = hi + lo, 0 < |r| <= pi/4 + 2^-60, |lo| <= ulp(hi).
  Kernel(long double hi, long double lo) {
    negative_ = hi < 0.0L;
    const long double a = std::fabs(hi);
    dl_ = negative_ ? -lo : lo;
    const long double j_real = (a * 128.0L + kIntegerShift) - kIntegerShift;
    entry_ = &kSinCosTable[SmallInteger(j_real)];  // j <= 101
    // a - j/128 is exact (Sterbenz for j >= 1), |dh| <= 1/256.
    dh_ = a - j_real * 0x1p-7L;
    d1_ = (dh_ + kSplit40) - kSplit40;
    d2_ = dh_ - d1_;
    const long double z = dh_ * dh_;
    ps_ = dh_ * z * (kS3 + z * (kS5 + z * (kS7 + z * kS9)));
    pc_ = z * (kC2 + z * (kC4 + z * (kC6 + z * kC8)));
  }

  // sin r = -sin |r| when r < 0.
  bool Negative() const { return negative_; }

  // SinAbs
  // Returned: sin |r| as head + tail.
  // Notes:    sin(a + d) = S + C*dh + [C*dl + C*ps + S*pc - S*dh*dl], with
  //           S + C*d1 summed exactly; the rest is a small tail.
  Sum2 SinAbs() const {
    const long double sh = entry_->sin_hi, ch = entry_->cos_hi;
    const long double sl = entry_->sin_lo, cl = entry_->cos_lo;
    const long double sf = sh + sl, cf = ch + cl;
    Sum2 v;
    long double err;
    FastTwoSum(sh, ch * d1_, v.head, err);  // |sh| >= |ch*d1| for j >= 1; sh = 0 for j = 0
    v.tail = (cf * ps_ + sf * pc_) + ((ch * d2_ + cl * dh_) + (cf - sf * dh_) * dl_) + (sl + err);
    return v;
  }

  // CosAbs
  // Returned: cos r as head + tail.
  // Notes:    cos(a + d) = C - S*dh + [C*pc - S*ps - S*dl - C*dh*dl].
  Sum2 CosAbs() const {
    const long double sh = entry_->sin_hi, ch = entry_->cos_hi;
    const long double sl = entry_->sin_lo, cl = entry_->cos_lo;
    const long double sf = sh + sl, cf = ch + cl;
    Sum2 v;
    long double err;
    FastTwoSum(ch, -(sh * d1_), v.head, err);  // ch >= 0.7 > |sh*d1|
    v.tail = (cf * pc_ - sf * ps_) - ((sh * d2_ + sl * dh_) + (sf + cf * dh_) * dl_) + (cl + err);
    return v;
  }

 private:
  const SinCosEntry* entry_;
  bool negative_;
  long double dh_, dl_;  // remainder |r| - j/128, |dh| <= 2^-8
  long double d1_, d2_;  // dh = d1 + d2, d1 with at most 32 significant bits
  long double ps_, pc_;  // sin dh - dh, cos dh - 1
};

// Half-width of the band around each rounding midpoint, in ulps: inside it
// our rounding is not trusted to match glibc's and glibc is asked. glibc's
// own error reaches 0.535 ulp: over 6e6 arguments every one of its
// misroundings lay within 0.0345 ulp of a midpoint (99% within 0.02); ours
// is about 0.001 ulp. 0.045 leaves room and sends about 9% of calls to glibc.
constexpr long double kMidpointBand = 0.045L;

// RoundOnce
// Given:    v = head + tail (|tail| < ulp(head), head a normal number).
// Returned: fl(head + tail) in `value`; false when the exact sum lies within
//           kMidpointBand ulp of a rounding midpoint, or the value is a power
//           of two (the spacing below it is half as wide; rare), so that the
//           caller asks glibc instead.
// Notes:    the exponent is read from the value rounded to double (exact for
//           sin/cos results, which are far inside the double range).
inline bool RoundOnce(const Sum2& v, long double& value) {
  long double err;
  FastTwoSum(v.head, v.tail, value, err);
  const double as_double = static_cast<double>(value);
  std::uint64_t bits;
  std::memcpy(&bits, &as_double, sizeof bits);
  if ((bits & 0x000fffffffffffffu) == 0) return false;  // a power of two (as double)
  // Half an ulp of a 64-bit mantissa is 2^(exponent - 64): the same double
  // exponent field lowered by 64, with a zero fraction.
  const std::uint64_t half_ulp_bits = (bits & 0x7ff0000000000000u) - (64ull << 52);
  double half_ulp;
  std::memcpy(&half_ulp, &half_ulp_bits, sizeof half_ulp);
  const long double h = half_ulp;
  return std::fabs(std::fabs(err) - h) > kMidpointBand * 2.0L * h;
}

// QuadrantValue
// Given:    sin r or cos r (`value`, already with the sign of r for sin) and
//           q = (quadrant + which) & 3 as in SinOrCos.
// Returned: the value with the sign of the quadrant.
inline long double QuadrantValue(long double value, unsigned q) {
  return (q & 2u) ? -value : value;
}

// SinOrCos
// Given:    x with pi/4 < |x| < kFastLimit; kWhich = 0 for sin x, 1 for
//           cos x.
// Returned: sin x or cos x, the same long double as glibc's sinl / cosl.
template <int kWhich>
long double SinOrCos(long double x) {
  const ReducedAngle r = ReduceQuarterTurns(x);
  // sin x = sin r, cos r, -sin r, -cos r; cos x = cos r, -sin r, -cos r, sin r.
  const unsigned q = (r.quadrant + kWhich) & 3u;
  const bool use_sin = (q & 1u) == 0;
  if (std::fabs(r.hi) < kGlibcTailDropBelow) {
    // glibc evaluates its kernel on r.hi alone, which sinl/cosl of r.hi
    // (no reduction needed) does directly, and faster than our kernel.
    return QuadrantValue(use_sin ? std::sin(r.hi) : std::cos(r.hi), q);
  }
  const Kernel kernel(r.hi, r.lo);
  long double value;
  if (RoundOnce(use_sin ? kernel.SinAbs() : kernel.CosAbs(), value)) {
    if (use_sin && kernel.Negative()) value = -value;
    return QuadrantValue(value, q);
  }
  // Too close to a rounding midpoint to call: glibc's own rounding decides.
  return kWhich == 0 ? std::sin(x) : std::cos(x);
}

}  // namespace

long double Sine(long double x) {
  const long double ax = std::fabs(x);
  // Up to pi/4 glibc needs no reduction and its kernel is as fast as ours;
  // from 2^20 on, and for infinities and NaN, glibc does the work.
  if (!(ax < kFastLimit) || ax <= kQuarterPi) return std::sin(x);
  return SinOrCos<0>(x);
}

long double Cosine(long double x) {
  const long double ax = std::fabs(x);
  if (!(ax < kFastLimit) || ax <= kQuarterPi) return std::cos(x);  // as in Sine
  return SinOrCos<1>(x);
}

void SineCosine(long double x, long double& s, long double& c) {
  const long double ax = std::fabs(x);
  if (!(ax < kFastLimit) || ax <= kQuarterPi) {  // as in Sine
    s = std::sin(x);
    c = std::cos(x);
    return;
  }
  const ReducedAngle r = ReduceQuarterTurns(x);
  long double sin_r, cos_r;
  bool sin_ok = true, cos_ok = true;
  if (std::fabs(r.hi) < kGlibcTailDropBelow) {  // glibc's kernel on r.hi, as in SinOrCos
    sin_r = std::sin(r.hi);
    cos_r = std::cos(r.hi);
  } else {
    const Kernel kernel(r.hi, r.lo);
    sin_ok = RoundOnce(kernel.SinAbs(), sin_r);
    cos_ok = RoundOnce(kernel.CosAbs(), cos_r);
    if (kernel.Negative()) sin_r = -sin_r;
  }
  const bool odd = (r.quadrant & 1u) != 0;
  s = QuadrantValue(odd ? cos_r : sin_r, r.quadrant);
  c = QuadrantValue(odd ? -sin_r : cos_r, r.quadrant);
  // Too close to a rounding midpoint to call: glibc's own rounding decides.
  if (!(odd ? cos_ok : sin_ok)) s = std::sin(x);
  if (!(odd ? sin_ok : cos_ok)) c = std::cos(x);
}

}  // namespace sgp4
