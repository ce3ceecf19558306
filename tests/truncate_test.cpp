// Truncation without a rounding-mode switch must equal std::trunc exactly.
#include "astro/truncate.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace sgp4ephem::detail {
namespace {

// Same means equal in value and sign, so 0.0 and -0.0 differ; two NaNs count as the same, because
// NaN never compares equal to itself.
bool SameBits(long double a, long double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

TEST(TruncToWhole, EqualsStdTrunc) {
  // Signed zeros, halves of each sign, a value just under 1, values around 2^62 and 2^63,
  // magnitudes beyond any integer type, the smallest denormal, both infinities and NaN.
  const long double cases[] = {0.0L,
                               -0.0L,
                               0.3L,
                               -0.3L,
                               0.5L,
                               -0.5L,
                               1.5L,
                               -1.5L,
                               2.5L,
                               -2.5L,
                               0.9999999999999999999L,
                               -1.0L,
                               7.0L,
                               -7.0L,
                               1e18L,
                               -1e18L,
                               0x1p62L - 0.5L,
                               0x1p62L,
                               -0x1p62L + 0.5L,
                               0x1p63L + 2.0L,
                               1e300L,
                               -1e300L,
                               std::numeric_limits<long double>::denorm_min(),
                               std::numeric_limits<long double>::infinity(),
                               -std::numeric_limits<long double>::infinity(),
                               std::numeric_limits<long double>::quiet_NaN()};
  for (const long double x : cases) {
    EXPECT_TRUE(SameBits(TruncToWhole(x), std::trunc(x))) << static_cast<double>(x);
  }
  // Seed 7 makes the random values, and so any failing value, the same on every run.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(-70.0, 70.0);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  for (int i = 0; i < 200000; ++i) {
    // The second mantissa term, scaled by 1e-17, sets bits below double precision, and exponents
    // of about -70 to 70 give values from far below 1 to well past 2^64.
    const long double x = std::ldexp(static_cast<long double>(mantissa(random)) +
                                         static_cast<long double>(mantissa(random)) * 1e-17L,
                                     static_cast<int>(exponent(random)));
    // ASSERT stops at the first mismatch, so a broken truncation reports one value rather than
    // thousands.
    ASSERT_TRUE(SameBits(TruncToWhole(x), std::trunc(x))) << static_cast<double>(x);
  }
}

// Values just past each int32 end still truncate inside the range: -2147483648.5 gives INT32_MIN,
// written as -2147483647 - 1 so the expected value stays an int.
TEST(TruncToInt32Small, TruncatesTowardZero) {
  EXPECT_EQ(TruncToInt32Small(2.9L), 2);
  EXPECT_EQ(TruncToInt32Small(-2.9L), -2);
  EXPECT_EQ(TruncToInt32Small(2147483647.5L), 2147483647);
  EXPECT_EQ(TruncToInt32Small(-2147483648.5L), -2147483647 - 1);
}

}  // namespace
}  // namespace sgp4ephem::detail
