// Number formats: exact rounding on the binary value, ties away from zero,
// signs, widths and the scientific fallback, plus a comparison with glibc's
// exact (ties-to-even) printf over many random values.
#include "text/number_format.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

using sgp4ephem::detail::AppendFixed;
using sgp4ephem::detail::AppendInteger;
using sgp4ephem::detail::AppendScientific;
using sgp4ephem::detail::FormatFixed;
using sgp4ephem::detail::FormatInteger;
using sgp4ephem::detail::FormatScientific;

constexpr long double kRadToDeg = 57.2957795130823208766546184022L;

// ---------------------------------------------------------------------------
// Integer form

struct IntegerCase {
  std::int64_t value;
  int width;
  const char* expected;
};

TEST(IntegerFormat, RightAlignedSignedAndNeverCut) {
  const IntegerCase cases[] = {
      {5, 6, "     5"},         // satellite line, short number
      {1234567, 6, "1234567"},  // longer than the width: whole
      {0, 1, "0"},
      {0, 3, "  0"},
      {-42, 5, "  -42"},
      {-42, 2, "-42"},
      {2024, 5, " 2024"},
      {7, 0, "7"},
      {7, -3, "7"},  // no width at all
      {std::numeric_limits<std::int64_t>::max(), 0, "9223372036854775807"},
      {std::numeric_limits<std::int64_t>::min(), 21, " -9223372036854775808"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatInteger(c.value, c.width), c.expected)
        << "value " << c.value << " width " << c.width;
  }
}

TEST(IntegerFormat, AgreesWithPrintfOverEveryDigitCount) {
  std::mt19937_64 random(16);
  for (int i = 0; i < 100000; ++i) {
    // Shifted right by 1..63 bits: below 2^63, and every digit count from
    // 1 to 19 occurs.
    const unsigned shift = 1 + static_cast<unsigned>(random() % 63);
    const auto magnitude = static_cast<std::int64_t>(random() >> shift);
    const std::int64_t value = (random() & 1) != 0 ? -magnitude : magnitude;
    const int width = static_cast<int>(random() % 24);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%*lld", width, static_cast<long long>(value));
    ASSERT_EQ(FormatInteger(value, width), expected);
  }
}

// ---------------------------------------------------------------------------
// Fixed form

struct FixedCase {
  long double value;
  int width;
  int decimals;
  const char* expected;
};

template <std::size_t N>
void ExpectFixedCases(const FixedCase (&cases)[N]) {
  for (const auto& c : cases) {
    char repr[64];
    std::snprintf(repr, sizeof repr, "%.25Lg", c.value);
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.expected)
        << "value " << repr << " width " << c.width << " decimals " << c.decimals;
  }
}

TEST(FixedFormat, EphemerisFieldShapesAroundTheWordLimits) {
  // The writer's field shapes, at the edges of the fast form: eight whole
  // characters with the sign, a carry into a ninth digit, a sign that no
  // longer fits the field, negative zero, and fractions of one and two
  // eight-digit words.
  const FixedCase cases[] = {
      {-1440.0L, 17, 8, "   -1440.00000000"},
      {12345678.5L, 17, 8, "12345678.50000000"},
      {-12345678.5L, 17, 8, "-12345678.50000000"},
      {-1234567.5L, 17, 8, "-1234567.50000000"},
      {99999999.999999999L, 17, 8, "100000000.00000000"},
      {0.0L, 17, 8, "       0.00000000"},
      {-0.0L, 14, 9, "  -0.000000000"},
      {-7.25L, 14, 9, "  -7.250000000"},
      {-123.5L, 14, 9, "-123.500000000"},
      {-1234.5L, 14, 9, "-1234.500000000"},
      {6.0000000005L, 15, 9, "    6.000000001"},
      {359.999996L, 11, 5, "  360.00000"},
      {-0.5L, 11, 5, "   -0.50000"},
      {0.002015L, 9, 6, " 0.002015"},
      {-0.25L, 9, 6, "-0.250000"},
      {-1.25L, 9, 6, "-1.250000"},
      {999999.9L, 15, 4, "    999999.9000"},
      {59.996L, 5, 2, "60.00"},
      {7.5L, 5, 2, " 7.50"},
      {-7.5L, 5, 2, "-7.50"},
      {-17.5L, 5, 2, "-17.50"},
      {-12.375L, 7, 2, " -12.38"},
      {1.25L, 20, 16, "  1.2500000000000000"},
      {-0.0625L, 19, 12, "    -0.062500000000"},
  };
  ExpectFixedCases(cases);
}

TEST(FixedFormat, ExactBinaryTiesRoundAwayFromZero) {
  // Each value is exactly half way in binary; printf would round to even.
  const FixedCase cases[] = {
      {0.125L, 0, 2, "0.13"},
      {-0.125L, 0, 2, "-0.13"},
      {0.375L, 0, 2, "0.38"},
      {-0.375L, 0, 2, "-0.38"},
      {0.5L, 0, 0, "1"},
      {-0.5L, 0, 0, "-1"},
      {1.5L, 0, 0, "2"},
      {2.5L, 0, 0, "3"},
      {-2.5L, 0, 0, "-3"},
      {9.5L, 0, 0, "10"},  // tie that carries into a new digit
      {99.5L, 5, 0, "  100"},
      {0.0625L, 0, 3, "0.063"},
      {1.03125L, 0, 4, "1.0313"},
      // 32 + 2^-19 = 32.0000019073486328125: a tie at 18 decimals.
      {32.0L + 0x1p-19L, 0, 18, "32.000001907348632813"},
      {-(32.0L + 0x1p-19L), 0, 18, "-32.000001907348632813"},
  };
  ExpectFixedCases(cases);
}

TEST(FixedFormat, NonTiesRoundByTheirTrueBinaryValue) {
  const FixedCase cases[] = {
      // 0.005L is 0.00499999999999999999989..., just below the tie.
      {0.005L, 0, 2, "0.00"},
      // 0.015L is 0.01499999999999999999969...
      {0.015L, 0, 2, "0.01"},
      // 59.995L is 59.99499999999999999902...
      {59.995L, 5, 2, "59.99"},
      // 1/3 and 2/3 at 18 decimals: the nineteenth digit decides.
      {1.0L / 3.0L, 0, 18, "0.333333333333333333"},
      {2.0L / 3.0L, 0, 18, "0.666666666666666667"},
      // -6789.123456789L is -6789.12345678900000001...
      {-6789.123456789L, 17, 8, "   -6789.12345679"},
      {7.123456789L, 15, 9, "    7.123456789"},
      {123.456L, 11, 5, "  123.45600"},
  };
  ExpectFixedCases(cases);
}

TEST(FixedFormat, CarriesPropagateThroughThePoint) {
  const FixedCase cases[] = {
      {9.99999L, 0, 4, "10.0000"},
      {-9.99999L, 0, 4, "-10.0000"},
      {99.999999999L, 17, 8, "     100.00000000"},
      {0.9999999999L, 14, 9, "   1.000000000"},
      {999.99999L, 11, 4, "  1000.0000"},
  };
  ExpectFixedCases(cases);
}

TEST(FixedFormat, NegativeValuesKeepTheirSignAtZero) {
  const FixedCase cases[] = {
      {-0.000000001L, 17, 8, "      -0.00000000"},
      {-0.000000004999L, 0, 8, "-0.00000000"},
      {-0.0L, 0, 8, "-0.00000000"},
      {-0.0L, 0, 0, "-0"},
      {0.0L, 17, 8, "       0.00000000"},
      {0.000000004999L, 0, 8, "0.00000000"},
      {-LDBL_TRUE_MIN, 0, 18, "-0.000000000000000000"},
      {LDBL_TRUE_MIN, 0, 18, "0.000000000000000000"},
      {-LDBL_MIN, 0, 3, "-0.000"},
  };
  ExpectFixedCases(cases);
}

TEST(FixedFormat, WidthPadsOrIsExceededButNeverCuts) {
  const long double undefined_angle = 999999.1L * kRadToDeg;
  const FixedCase cases[] = {
      {undefined_angle, 11, 5, "57295727.94688"},
      {-undefined_angle, 11, 5, "-57295727.94688"},
      {0.0L, 1, 2, "0.00"},
      {42.0L, 9, 6, "42.000000"},
      {42.0L, 10, 6, " 42.000000"},
      {7.5L, 5, 2, " 7.50"},
      {7.5L, -1, 2, "7.50"},
      {1.0L, 30, 18, "          1.000000000000000000"},
  };
  ExpectFixedCases(cases);
}

TEST(FixedFormat, LargeMagnitudesBelowTenToThe36StayFixed) {
  // From 2^64 on, every long double is a whole number.
  const FixedCase cases[] = {
      {0x1p64L, 0, 0, "18446744073709551616"},
      {0x1p100L, 0, 2, "1267650600228229401496703205376.00"},
      {1234567890123.25L, 0, 8, "1234567890123.25000000"},
      {-1234567890123.25L, 25, 8, "  -1234567890123.25000000"},
      // 1e36L is 999999999999999999978714485678407680, just below 10^36.
      {1e36L, 0, 2, "999999999999999999978714485678407680.00"},
      {-1e36L, 0, 0, "-999999999999999999978714485678407680"},
  };
  ExpectFixedCases(cases);
}

TEST(FixedFormat, TenToThe36AndAboveFallBackTo18DigitScientific) {
  // The next long double above 1e36L is 1000000000000000000050772079716335616.
  const long double above = std::nextafterl(1e36L, INFINITY);
  const FixedCase cases[] = {
      {above, 17, 8, " 1.00000000000000000E+0036"},
      {-above, 17, 8, "-1.00000000000000000E+0036"},
      {above, 30, 2, "     1.00000000000000000E+0036"},
      {0x1p120L, 0, 0, " 1.32922799578491587E+0036"},
      {LDBL_MAX, 15, 4, " 1.18973149535723177E+4932"},
  };
  ExpectFixedCases(cases);
}

TEST(FixedFormat, DecimalsOutsideZeroTo18AreClamped) {
  EXPECT_EQ(FormatFixed(0.125L, 0, -3), "0");
  EXPECT_EQ(FormatFixed(1.0L / 3.0L, 0, 25), "0.333333333333333333");
}

// ---------------------------------------------------------------------------
// Scientific form

struct ScientificCase {
  long double value;
  int width;
  const char* expected;
};

TEST(ScientificFormat, Width23WritesFifteenDigitsAndFourExponentDigits) {
  const ScientificCase cases[] = {
      {360.0L, 23, " 3.60000000000000E+0002"},
      {-360.0L, 23, "-3.60000000000000E+0002"},
      {0.0L, 23, " 0.00000000000000E+0000"},
      {-0.0L, 23, "-0.00000000000000E+0000"},
      {1.5L, 23, " 1.50000000000000E+0000"},
      {1.0L, 23, " 1.00000000000000E+0000"},
      {0.1L, 23, " 1.00000000000000E-0001"},
      {-2.0L, 23, "-2.00000000000000E+0000"},
      {1.0000005L, 23, " 1.00000050000000E+0000"},
      {1.0e-30L, 23, " 1.00000000000000E-0030"},
      {6.02214076e23L, 23, " 6.02214076000000E+0023"},
      {123456789012345678.0L, 23, " 1.23456789012346E+0017"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatScientific(c.value, c.width), c.expected);
  }
}

TEST(ScientificFormat, RoundsHalfAwayAndCarriesIntoTheExponent) {
  const ScientificCase cases[] = {
      // 9.999999999999999L is 9.99999999999999899993...: up to 10.
      {9.999999999999999L, 23, " 1.00000000000000E+0001"},
      {-9.999999999999999L, 23, "-1.00000000000000E+0001"},
      {0.125L, 10, " 1.3E-0001"},  // exact tie at two digits
      {-0.375L, 10, "-3.8E-0001"},
      {99.5L, 10, " 1.0E+0002"},      // tie that carries
      {125.0L, 10, " 1.3E+0002"},     // ties above the digits kept: the
      {-1.25e20L, 10, "-1.3E+0020"},  // rounding divides by 10^k
      {0.99951171875L, 11, " 1.00E+0000"},
      {0.000123456L, 12, " 1.235E-0004"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatScientific(c.value, c.width), c.expected);
  }
}

TEST(ScientificFormat, DigitCountFollowsTheWidthBetween2And18) {
  const ScientificCase cases[] = {
      {360.0L, 10, " 3.6E+0002"},
      {360.0L, 5, " 3.6E+0002"},  // too narrow: 2 digits, written whole
      {360.0L, 0, " 3.6E+0002"},
      {360.0L, 11, " 3.60E+0002"},
      {360.0L, 26, " 3.60000000000000000E+0002"},
      {360.0L, 30, "     3.60000000000000000E+0002"},  // 18 digits, padded
      {1.0L / 3.0L, 26, " 3.33333333333333333E-0001"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatScientific(c.value, c.width), c.expected);
  }
}

TEST(ScientificFormat, WholeExponentRangeIncludingDenormals) {
  const ScientificCase cases[] = {
      {LDBL_MAX, 26, " 1.18973149535723177E+4932"},
      {-LDBL_MAX, 23, "-1.18973149535723E+4932"},
      {LDBL_MIN, 26, " 3.36210314311209351E-4932"},
      {LDBL_TRUE_MIN, 26, " 3.64519953188247460E-4951"},
      {-LDBL_TRUE_MIN, 10, "-3.6E-4951"},
      {std::nextafterl(LDBL_MIN, 0.0L), 23, " 3.36210314311209E-4932"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatScientific(c.value, c.width), c.expected);
  }
}

// ---------------------------------------------------------------------------
// Non-finite values

TEST(NonFiniteValues, WrittenAsWordsRightAlignedInBothForms) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  EXPECT_EQ(FormatFixed(nan, 17, 8), "              Nan");
  EXPECT_EQ(FormatFixed(-nan, 5, 2), "  Nan");
  EXPECT_EQ(FormatFixed(inf, 17, 8), "             +Inf");
  EXPECT_EQ(FormatFixed(-inf, 11, 5), "       -Inf");
  EXPECT_EQ(FormatFixed(inf, 2, 5), "+Inf");
  EXPECT_EQ(FormatScientific(nan, 23), "                    Nan");
  EXPECT_EQ(FormatScientific(inf, 23), "                   +Inf");
  EXPECT_EQ(FormatScientific(-inf, 23), "                   -Inf");
}

TEST(NonFiniteValues, InvalidEncodingsAreNan) {
  // An unnormal: exponent field 0x3FFF (as 1.0) but no integer bit.
  long double unnormal = 0.0L;
  const unsigned char bytes[10] = {0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F};
  std::memcpy(&unnormal, bytes, sizeof bytes);
  EXPECT_EQ(FormatFixed(unnormal, 0, 2), "Nan");
  EXPECT_EQ(FormatScientific(unnormal, 0), "Nan");
}

// ---------------------------------------------------------------------------
// Append routines and the caller's buffer

TEST(AppendRoutines, WriteExactlyTheReturnedCountAndNothingMore) {
  char buffer[128];
  std::memset(buffer, '#', sizeof buffer);
  std::size_t used = AppendFixed(buffer, -6789.123456789L, 17, 8);
  EXPECT_EQ(std::string(buffer, used), "   -6789.12345679");
  EXPECT_EQ(buffer[used], '#');

  std::memset(buffer, '#', sizeof buffer);
  used = AppendScientific(buffer, 360.0L, 23);
  EXPECT_EQ(std::string(buffer, used), " 3.60000000000000E+0002");
  EXPECT_EQ(buffer[used], '#');

  std::memset(buffer, '#', sizeof buffer);
  used = AppendInteger(buffer, 18, 3);
  EXPECT_EQ(std::string(buffer, used), " 18");
  EXPECT_EQ(buffer[used], '#');

  // Fields appended one after another make one line.
  char line[128];
  std::size_t length = 0;
  length += AppendInteger(line + length, 18, 3);
  line[length++] = ':';
  length += AppendFixed(line + length, 7.5L, 5, 2);
  EXPECT_EQ(std::string(line, length), " 18: 7.50");
}

TEST(AppendRoutines, LongestFieldsFitTheStatedRoom) {
  // The longest fixed text: 36 integer digits and 18 decimals, signed.
  const std::string longest_fixed = FormatFixed(-1e36L, 0, 18);
  // 56 characters, within the 64 of room a fixed field is promised (the
  // exact length already bounds it; no second check of the same value).
  EXPECT_EQ(longest_fixed.size(), 56u);
  EXPECT_EQ(FormatScientific(-LDBL_MAX, 0).size(), 10u);
  EXPECT_EQ(FormatScientific(-LDBL_TRUE_MIN, 26).size(), 26u);
}

// ---------------------------------------------------------------------------
// Differential comparison with glibc

// Mantissa m and exponent e of a finite non-zero x, x = m * 2^e exactly, by
// frexpl (independent of the formatter's own bit access).
void Split(long double x, std::uint64_t& m, int& e) {
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(x), &exponent);
  m = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  e = exponent - 64;
}

// Whether x * 10^shift is an exact half-integer (an exact tie), shift being
// any integer: x * 10^shift = m * 5^shift * 2^(e + shift). For shift >= 0,
// 5^shift is odd, so the value is (odd) / 2 exactly when
// ctz(m) + e + shift == -1; for shift < 0, 5^-shift must also divide m.
bool IsExactTie(long double x, int shift) {
  if (x == 0.0L) return false;
  std::uint64_t m;
  int e;
  Split(x, m, e);
  if (__builtin_ctzll(m) + e + shift != -1) return false;
  if (shift >= 0) return true;
  // 5^28 > 2^64 > m: no 64-bit m is a multiple of it.
  if (-shift > 27) return false;
  std::uint64_t power = 1;
  for (int i = 0; i < -shift; ++i) power *= 5;
  return m % power == 0;
}

// Adds one unit in the last place of a decimal text "[-]ddd[.ddd]".
std::string IncrementMagnitude(std::string text) {
  int i = static_cast<int>(text.size()) - 1;
  for (; i >= 0; --i) {
    if (text[i] == '.') continue;
    if (text[i] == '-') break;
    if (text[i] != '9') {
      ++text[i];
      return text;
    }
    text[i] = '0';
  }
  text.insert(static_cast<std::size_t>(i) + 1, "1");
  return text;
}

// text right-aligned in width, as every field is.
std::string PadLeft(std::string text, int width) {
  if (width > static_cast<int>(text.size())) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

std::string GlibcFixed(long double x, int decimals) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, x);
  return buffer;
}

// The fixed text with ties away from zero, from glibc's exact digits.
std::string ExpectedFixed(long double x, int decimals) {
  if (!IsExactTie(x, decimals)) return GlibcFixed(x, decimals);
  // One more decimal is exact for a tie and ends in 5: drop it, round up.
  std::string longer = GlibcFixed(x, decimals + 1);
  EXPECT_EQ(longer.back(), '5') << longer;
  longer.pop_back();
  if (longer.back() == '.') longer.pop_back();
  return IncrementMagnitude(longer);
}

// glibc "%.*Le" text split into sign, mantissa digits "d.ddd" and exponent.
void GlibcScientific(long double x, int precision, bool& negative, std::string& mantissa,
                     int& exponent) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%.*Le", precision, x);
  std::string text = buffer;
  negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  const std::size_t e_at = text.find('e');
  mantissa = text.substr(0, e_at);
  exponent = std::stoi(text.substr(e_at + 1));
}

std::string ScientificText(bool negative, const std::string& mantissa, int exponent, int width) {
  char exponent_text[16];
  std::snprintf(exponent_text, sizeof exponent_text, "E%c%04d", exponent < 0 ? '-' : '+',
                exponent < 0 ? -exponent : exponent);
  return PadLeft((negative ? "-" : " ") + mantissa + exponent_text, width);
}

// floor(log10 |x|) for x != 0: 40 digits cannot carry into the next decade
// for any value these tests make.
int TrueDecimalExponent(long double x) {
  bool negative;
  std::string mantissa;
  int exponent;
  GlibcScientific(x, 40, negative, mantissa, exponent);
  return exponent;
}

// The scientific text with `significant` digits, ties away from zero.
std::string ExpectedScientific(long double x, int significant, int width) {
  bool negative;
  std::string mantissa;
  int exponent;
  if (x == 0.0L || !IsExactTie(x, significant - 1 - TrueDecimalExponent(x))) {
    GlibcScientific(x, significant - 1, negative, mantissa, exponent);
    return ScientificText(negative, mantissa, exponent, width);
  }
  GlibcScientific(x, significant, negative, mantissa, exponent);
  EXPECT_EQ(mantissa.back(), '5') << mantissa;
  mantissa.pop_back();
  mantissa = IncrementMagnitude(mantissa);
  if (mantissa.size() > static_cast<std::size_t>(significant) + 1) {
    // "10.00...": renormalise to "1.00..." one decade up.
    mantissa = "1." + std::string(static_cast<std::size_t>(significant) - 1, '0');
    ++exponent;
  }
  return ScientificText(negative, mantissa, exponent, width);
}

// A long double from raw parts: 64-bit mantissa, biased exponent, sign.
long double FromBits(std::uint64_t mantissa, unsigned biased, bool negative) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &mantissa, 8);
  const unsigned sign_exponent = (negative ? 0x8000u : 0u) | (biased & 0x7FFFu);
  bytes[8] = static_cast<unsigned char>(sign_exponent);
  bytes[9] = static_cast<unsigned char>(sign_exponent >> 8);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr unsigned kBias = 16383;

TEST(GlibcComparison, FixedFormOfRandomValuesOfEveryMagnitude) {
  std::mt19937_64 random(20240611);
  int ties = 0;
  for (int i = 0; i < 200000; ++i) {
    const int decimals = static_cast<int>(random() % 19);
    // Magnitudes 2^-70 to 2^118, all below 10^36.
    const unsigned biased = kBias - 70 + static_cast<unsigned>(random() % 189);
    std::uint64_t mantissa = random() | kIntegerBit;
    // Short mantissas make values with few significant bits, the kind that
    // land on or near a decimal tie.
    if (i % 3 == 0) mantissa &= ~std::uint64_t{0} << (random() % 64);
    const long double x = FromBits(mantissa, biased, (random() & 1) != 0);
    const int width = static_cast<int>(random() % 32);
    if (IsExactTie(x, decimals)) ++ties;
    ASSERT_EQ(FormatFixed(x, width, decimals), PadLeft(ExpectedFixed(x, decimals), width))
        << "decimals " << decimals << " width " << width;
  }
  EXPECT_GT(ties, 100);  // the sample must exercise the tie rule
}

TEST(GlibcComparison, FixedFormOfDecimalLookingValues) {
  // Values read from short decimals sit right next to a decimal tie (e.g.
  // 0.125000...01 or 2.67499...98); only exact arithmetic gets them right.
  std::mt19937_64 random(77);
  for (int i = 0; i < 100000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 12);
    const int places = static_cast<int>(random() % 12);
    char text[64];
    std::snprintf(text, sizeof text, "%s%llue-%d", (random() & 1) ? "-" : "",
                  static_cast<unsigned long long>(random() % 1000000000000ULL) %
                      static_cast<unsigned long long>(std::pow(10.0, digits)),
                  places);
    const long double x = std::strtold(text, nullptr);
    const int decimals = places > 0 ? places - 1 : 0;
    ASSERT_EQ(FormatFixed(x, 0, decimals), ExpectedFixed(x, decimals))
        << text << " decimals " << decimals;
  }
}

TEST(GlibcComparison, FixedFormOfConstructedTies) {
  // x = odd * 2^-(d+1) is an exact tie at d decimals; with a full 64-bit
  // odd number the scaled value is beyond 2^64 as well.
  std::mt19937_64 random(4);
  for (int i = 0; i < 50000; ++i) {
    const int decimals = static_cast<int>(random() % 19);
    const std::uint64_t odd = (random() >> (random() % 64)) | 1u;
    long double x = std::ldexp(static_cast<long double>(odd), -(decimals + 1));
    if (random() & 1) x = -x;
    ASSERT_TRUE(IsExactTie(x, decimals));
    ASSERT_EQ(FormatFixed(x, 0, decimals), ExpectedFixed(x, decimals))
        << "odd " << odd << " decimals " << decimals;
  }
}

TEST(GlibcComparison, FixedFormAt10To36AndAboveIsScientific) {
  std::mt19937_64 random(36);
  for (int i = 0; i < 20000; ++i) {
    // Magnitudes 2^119 to 2^300: 10^36 is about 2^119.6.
    const unsigned biased = kBias + 119 + static_cast<unsigned>(random() % 182);
    const long double x = FromBits(random() | kIntegerBit, biased, (random() & 1) != 0);
    const int width = static_cast<int>(random() % 30);
    const int decimals = static_cast<int>(random() % 19);
    const std::string expected = std::fabs(x) >= std::nextafterl(1e36L, INFINITY)
                                     ? ExpectedScientific(x, 18, width)
                                     : PadLeft(ExpectedFixed(x, decimals), width);
    ASSERT_EQ(FormatFixed(x, width, decimals), expected);
  }
}

TEST(GlibcComparison, ScientificFormOverTheWholeRange) {
  std::mt19937_64 random(1950);
  for (int i = 0; i < 100000; ++i) {
    const int width = 9 + static_cast<int>(random() % 22);  // 2 to 18 digits
    const int significant = std::min(std::max(width - 8, 2), 18);
    std::uint64_t mantissa = random();
    if (i % 3 == 0) mantissa &= ~std::uint64_t{0} << (random() % 64);
    unsigned biased;
    if (i % 10 == 0) {
      biased = 0;  // denormals (and the odd zero)
      mantissa &= ~kIntegerBit;
    } else if (i % 10 == 1) {
      biased = kBias - 80 + static_cast<unsigned>(random() % 200);  // everyday
      mantissa |= kIntegerBit;
    } else {
      biased = 1 + static_cast<unsigned>(random() % 0x7FFE);
      mantissa |= kIntegerBit;
    }
    const long double x = FromBits(mantissa, biased, (random() & 1) != 0);
    ASSERT_EQ(FormatScientific(x, width), ExpectedScientific(x, significant, width))
        << "width " << width;
  }
}

TEST(GlibcComparison, ScientificFormOfConstructedTies) {
  // With j < 0, a tie at n digits is x = odd * 2^j with
  // 10^(n+j) <= x < 10^(n+j+1), i.e. odd between 10^n * 5^j and
  // 10^(n+1) * 5^j.
  std::mt19937_64 random(2);
  int checked = 0;
  for (int i = 0; i < 50000; ++i) {
    const int significant = 2 + static_cast<int>(random() % 17);
    const int j = -1 - static_cast<int>(random() % 20);
    const long double low = std::pow(10.0L, significant) * std::pow(5.0L, j);
    const long double high = low * 10.0L;
    // Keep odd within 64 bits and at least 1.
    if (low < 1.0L || high > 0x1p64L) continue;
    const std::uint64_t span = static_cast<std::uint64_t>(high - low);
    std::uint64_t odd =
        static_cast<std::uint64_t>(std::ceil(low)) + (span > 2 ? random() % (span - 2) : 0);
    odd |= 1u;
    long double x = std::ldexp(static_cast<long double>(odd), j);
    if (random() & 1) x = -x;
    const int width = significant + 8;
    // x = odd * 2^j is a tie at n digits only when its decade is n + j
    // (the bounds above are rounded, so check).
    if (TrueDecimalExponent(x) == significant + j) ++checked;
    ASSERT_EQ(FormatScientific(x, width), ExpectedScientific(x, significant, width))
        << "odd " << odd << " j " << j;
  }
  EXPECT_GT(checked, 10000);
}

}  // namespace
