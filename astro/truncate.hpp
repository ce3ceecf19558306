// Truncation toward zero without changing the x87 rounding mode.
//
// A C++ conversion of a long double to an integer, and std::trunc, set the
// x87 control word to round-toward-zero and back around the rounding: two
// slow, serialising loads of the control word on every call. In the hot
// paths (angle reduction each step, calendar fields each line) the same
// exact results come from rounding to nearest with an added constant and
// correcting by one.
#pragma once

#include <cmath>
#include <cstdint>

namespace sgp4ephem::detail {

// 1.5 * 2^63: for |x| < 2^62, x + it lies in [2^63, 2^64) where long
// doubles are spaced 1 apart, so the sum rounds x to a whole number.
constexpr long double kRoundingShift = 0x1.8p63L;
// Below this the shift above works.
constexpr long double kShiftLimit = 0x1p62L;
// From 2^63 on every long double is a whole number (64-bit mantissa).
constexpr long double kAllWhole = 0x1p63L;

// TruncToWhole
// Given:    x.
// Returned: x truncated toward zero, exactly as std::trunc; NaN and
//           infinities come back as they are.
inline long double TruncToWhole(long double x) {
  const long double magnitude = std::fabs(x);
  if (!(magnitude < kShiftLimit)) {
    // Huge values are rare: the library does it between 2^62 and 2^63
    // (halves there), and from 2^63 on there is nothing to cut.
    return magnitude < kAllWhole ? std::trunc(x) : x;
  }
  long double r = (x + kRoundingShift) - kRoundingShift;  // nearest whole number
  // Rounding went away from zero: step back by one toward it.
  if (std::fabs(r) > std::fabs(x)) r = x > 0.0L ? r - 1.0L : r + 1.0L;
  // The sum loses the sign of a zero result; truncation keeps the sign of x.
  return r == 0.0L ? std::copysign(0.0L, x) : r;
}

// TruncToInt32Small
// Given:    x with |x| < 2^31.
// Returned: x truncated toward zero.
// Notes:    a whole number below 2^53 converts to double exactly, and the
//           double-to-integer conversion truncates with no mode switch.
inline std::int32_t TruncToInt32Small(long double x) {
  return static_cast<std::int32_t>(static_cast<double>(TruncToWhole(x)));
}

}  // namespace sgp4ephem::detail
