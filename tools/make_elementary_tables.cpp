// Writes astro/elementary_tables.inc: the constants and tables behind the
// table-driven elementary functions of astro/elementary.cpp.
//
// Build and run (GCC, libquadmath):
//   g++ -std=c++20 -fext-numeric-literals -O2 tools/make_elementary_tables.cpp -lquadmath -o
//   /tmp/make_tables /tmp/make_tables > astro/elementary_tables.inc
//
// Every table value is worked out in 113-bit __float128 and then split into
// pieces; a piece written as "hi" is rounded to few enough bits that its
// product with another short number is exact in the 64-bit long double
// mantissa. pi/64 is needed to about 180 bits, more than __float128 holds,
// so it is built from the hexadecimal digits of pi, checked against M_PIq.
#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The fraction of pi in hexadecimal, 64 digits (256 bits), pi = 3.243F6A...
const char kPiFractionHex[] = "243F6A8885A308D313198A2E03707344A4093822299F31D0082EFA98EC4E6C89";

// Bit i of pi/2 (i = 0 is the units bit, i = 1 the halves bit, ...).
int BitOfHalfPi(int i) {
  // pi = 11.xxxx in binary, so pi/2 = 1.1xxxx: bit 0 is 1, bit 1 is 1,
  // bit i >= 2 is fraction bit i - 2 of pi.
  if (i < 2) return 1;
  const int f = i - 2;
  const char c = kPiFractionHex[f / 4];
  const int digit = (c <= '9') ? c - '0' : c - 'A' + 10;
  return (digit >> (3 - f % 4)) & 1;
}

// Bits first..last of pi/2 as a long double, optionally rounded to nearest
// on the bit after last.
long double HalfPiBits(int first, int last, bool round) {
  uint64_t m = 0;
  for (int i = first; i <= last; ++i) m = (m << 1) | static_cast<uint64_t>(BitOfHalfPi(i));
  if (round && BitOfHalfPi(last + 1)) ++m;
  return static_cast<long double>(m) * std::ldexp(1.0L, -last);
}

// v rounded to `bits` significant bits (quad precision).
__float128 RoundToBits(__float128 v, int bits) {
  if (v == 0) return 0;
  int e = 0;
  frexpq(v, &e);
  return ldexpq(rintq(ldexpq(v, bits - e)), e - bits);
}

// v rounded to a multiple of 2^-bits (quad precision).
__float128 RoundToMultiple(__float128 v, int bits) { return ldexpq(rintq(ldexpq(v, bits)), -bits); }

// Fails the run unless v is exactly a double.
double ExactDouble(__float128 v) {
  const double d = static_cast<double>(v);
  if (static_cast<__float128>(d) != v) {
    std::fprintf(stderr, "value is not exact in double\n");
    std::exit(1);
  }
  return d;
}

void SinCosTable() {
  // pi/64 in four pieces: three of 39 bits, so that k * piece is exact for
  // |k| < 2^25 (|x| < 2^20 gives |k| <= 2^24.35), and a rounded 64-bit
  // fourth; together about 181 bits. Bits of pi/2 shifted down by 5.
  std::printf(
      "// pi/64 = kPiOverSixtyFourPart[0] + [1] + [2] + [3]: bits 0-38, 39-77, 78-116 of pi/2\n");
  std::printf("// (39 bits each) and 117-180 rounded, all divided by 32.\n");
  std::printf("constexpr long double kPiOverSixtyFourPart[4] = {\n");
  std::printf("    %LaL,\n", HalfPiBits(0, 38, false) / 32);
  std::printf("    %LaL,\n", HalfPiBits(39, 77, false) / 32);
  std::printf("    %LaL,\n", HalfPiBits(78, 116, false) / 32);
  std::printf("    %LaL};\n\n", HalfPiBits(117, 180, true) / 32);

  // sin and cos of j*pi/64 around the whole turn, from the first quadrant
  // by exact symmetries, so that j = 0, 32, 64, 96 give exact 0 and +-1.
  std::printf("// sin(j pi/64) = sin_hi + sin_lo, cos(j pi/64) = cos_hi + cos_lo, j = 0..127;\n");
  std::printf("// each hi has 32 significant bits (exact in double), lo is rounded to double.\n");
  std::printf("constexpr SinCosEntry kSinCosTable[128] = {\n");
  for (int j = 0; j < 128; ++j) {
    const int quadrant = j / 32, m = j % 32;
    const __float128 a = M_PIq * m / 64;
    const __float128 s0 = m == 0 ? 0 : sinq(a), c0 = m == 0 ? 1 : cosq(a);
    const __float128 rot_s[4] = {s0, c0, -s0, -c0};
    const __float128 rot_c[4] = {c0, -s0, -c0, s0};
    const __float128 s = rot_s[quadrant], c = rot_c[quadrant];
    const __float128 sh = RoundToBits(s, 32), ch = RoundToBits(c, 32);
    std::printf("    {%a, %a, %a, %a},\n", ExactDouble(sh), ExactDouble(ch),
                static_cast<double>(s - sh), static_cast<double>(c - ch));
  }
  std::printf("};\n\n");
}

void ExpTable() {
  // ln2/256 in two pieces: 41 bits (k * piece exact for |k| < 2^23, and
  // |x| < 11357 gives |k| <= 2^22.01) and the rest rounded to 64 bits;
  // together about 105 bits.
  const __float128 step = M_LN2q / 256;
  const __float128 p0 = RoundToBits(step, 41);
  std::printf("// ln2/256 = kLn2Over256Part[0] (41 bits) + [1] (rounded).\n");
  std::printf("constexpr long double kLn2Over256Part[2] = {%LaL, %LaL};\n\n",
              static_cast<long double>(p0), static_cast<long double>(step - p0));
  std::printf("// 2^(j/256) = hi + lo, j = 0..255; hi has 32 significant bits, lo is rounded.\n");
  std::printf("constexpr ExpEntry kExpTable[256] = {\n");
  for (int j = 0; j < 256; ++j) {
    const __float128 v = exp2q(static_cast<__float128>(j) / 256);
    const __float128 h = RoundToBits(v, 32);
    std::printf("    {%a, %a},\n", ExactDouble(h), static_cast<double>(v - h));
  }
  std::printf("};\n\n");
}

void LogTable() {
  // ln2 with 49 bits (a multiple of 2^-49) and the rest: e * hi is exact for
  // |e| < 2^15, and adding a log c rounded to a multiple of 2^-49 stays exact.
  const __float128 h = RoundToMultiple(M_LN2q, 49);
  std::printf("// ln2 = kLn2Part[0] (a multiple of 2^-49) + [1] (rounded).\n");
  std::printf("constexpr long double kLn2Part[2] = {%LaL, %LaL};\n\n", static_cast<long double>(h),
              static_cast<long double>(M_LN2q - h));
  std::printf("// c = 1 + i/128, i = 0..128: i/128, c, 1/c (rounded), and log c, or\n");
  std::printf("// log(c/2) from i = kLogHalveFrom on, as hi (a multiple of 2^-49) + lo.\n");
  std::printf("constexpr int kLogHalveFrom = 54;\n");
  std::printf("constexpr LogEntry kLogTable[129] = {\n");
  for (int i = 0; i <= 128; ++i) {
    const __float128 c = 1 + static_cast<__float128>(i) / 128;
    const __float128 l = i >= 54 ? logq(c / 2) : logq(c);
    const __float128 lh = RoundToMultiple(l, 49);
    std::printf("    {%a, %a, %a, %a, %a},\n", ExactDouble(c - 1), ExactDouble(c),
                static_cast<double>(1 / c), ExactDouble(lh), static_cast<double>(l - lh));
  }
  std::printf("};\n\n");
}

void AtanTable() {
  // pi/2 as hi + lo for the reflection of large arguments.
  const __float128 hp = M_PIq / 2;
  const long double hp_hi = static_cast<long double>(hp);
  std::printf("// pi/2 = kHalfPi[0] + [1].\n");
  std::printf("constexpr long double kHalfPi[2] = {%LaL, %LaL};\n\n", hp_hi,
              static_cast<long double>(hp - hp_hi));
  // 64 points per octave on [2^-8, 2^8): c is the middle of the octave's
  // i-th sixty-fourth, 8 significant bits.
  std::printf("// c = (64.5 + m) 2^(e-6) for e = -8..7, m = 0..63 (index (e+8)*64 + m), and\n");
  std::printf("// atan c = hi + lo (two doubles).\n");
  std::printf("constexpr AtanEntry kAtanTable[1024] = {\n");
  for (int e = -8; e < 8; ++e) {
    for (int m = 0; m < 64; ++m) {
      const __float128 c = ldexpq(64.5Q + m, e - 6);
      const __float128 a = atanq(c);
      const double ah = static_cast<double>(a);
      std::printf("    {%a, %a, %a},\n", ExactDouble(c), ah, static_cast<double>(a - ah));
    }
  }
  std::printf("};\n");
}

}  // namespace

int main() {
  // Check the hexadecimal digits against the 113-bit pi of libquadmath.
  __float128 half_pi = 0;
  for (int i = 0; i < 113; ++i)
    if (BitOfHalfPi(i)) half_pi += ldexpq(1.0Q, -i);
  if (fabsq(half_pi - M_PIq / 2) > ldexpq(1.0Q, -111)) {
    std::fprintf(stderr, "pi digits do not match M_PIq\n");
    return 1;
  }
  std::printf(
      "// Generated by tools/make_elementary_tables.cpp; do not edit by hand.\n"
      "// Values are exact hexadecimal literals.\n\n");
  SinCosTable();
  ExpTable();
  LogTable();
  AtanTable();
  return 0;
}
