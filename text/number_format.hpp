// Exact number formats for every numeric output of the program: ephemeris
// lines, console error lines and the error lines of the guarded math.
//
// All real formats decide their rounding on the exact binary value of the
// 80-bit long double (never on a conversion to double), and a first dropped
// digit of 5 rounds away from zero: 0.125 with 2 decimals is "0.13".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sgp4ephem::detail {

// Room a caller must leave in a buffer for one field: the longest field text
// (an 18-digit scientific fallback, or 36 integer digits plus decimals) plus
// any padding up to the width asked for.
constexpr std::size_t kFieldCapacity = 96;

// AppendInteger
// Given:    value, any 64-bit signed integer; width, the field width.
// Returned: the number of characters written to out.
// Notes:    right-aligned, blank-padded; a leading '-' for negatives. A text
//           longer than width is written whole. out needs max(width, 21)
//           characters of room.
std::size_t AppendInteger(char* out, std::int64_t value, int width);

// AppendFixed
// Given:    value (long double); width; decimals, 0 to 18.
// Returned: the number of characters written to out.
// Notes:    right-aligned "[-]digits.decimals" rounded half away from zero on
//           the exact value. A negative value (or negative zero) keeps its
//           minus sign even when it rounds to zero ("-0.00000000"). A
//           magnitude of 10^36 or more falls back to the scientific form with
//           18 significant digits. NaN and infinities are written as "Nan",
//           "+Inf", "-Inf". out needs max(width, 64) characters of room.
std::size_t AppendFixed(char* out, long double value, int width, int decimals);

// AppendFixedStored
// Given:    value, the address of a long double; width; decimals.
// Returned: as AppendFixed.
// Notes:    reads the value's bytes where they lie. For a value already in
//           memory this spares storing it again from the FPU to read its
//           bits, a store the processor cannot pass on to the narrower
//           integer loads that follow: they wait for it to reach the cache.
std::size_t AppendFixedStored(char* out, const long double* value, int width, int decimals);

// AppendScientific
// Given:    value (long double); width.
// Returned: the number of characters written to out.
// Notes:    max(width - 8, 2) significant digits, at most 18: a sign character
//           (blank or '-'), one digit, '.', the remaining digits, 'E', the
//           exponent sign and exactly four exponent digits. 360.0 in width 23
//           is " 3.60000000000000E+0002". Rounded half away from zero on the
//           exact value. out needs max(width, 32) characters of room.
std::size_t AppendScientific(char* out, long double value, int width);

// String conveniences over the Append routines (for the console and tests;
// the ephemeris writer appends into its own buffer).
std::string FormatInteger(std::int64_t value, int width);
std::string FormatFixed(long double value, int width, int decimals);
std::string FormatScientific(long double value, int width);

}  // namespace sgp4ephem::detail
