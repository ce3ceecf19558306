#include "text/number_parse.hpp"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <string>

namespace sgp4ephem::detail {

namespace {

// The "C" locale, whatever the process's: a number is read with a decimal
// point in any locale (strtold would take a German process's "51.6416" as
// 51). Made once, on first use, and never freed. For "C" the C library
// hands out its built-in locale object, with nothing to allocate, so this
// cannot fail.
locale_t CLocale() {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c_locale;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the run of digits starting at text[pos].
std::size_t DigitRun(std::string_view text, std::size_t pos) {
  std::size_t end = pos;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end - pos;
}

bool IsRealSyntax(std::string_view text) {
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  const std::size_t whole = DigitRun(text, pos);
  pos += whole;
  std::size_t fraction = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    fraction = DigitRun(text, pos);
    pos += fraction;
  }
  if (whole + fraction == 0) return false;
  if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    const std::size_t exponent = DigitRun(text, pos);
    if (exponent == 0) return false;
    pos += exponent;
  }
  return pos == text.size();
}

}  // namespace

ParseStatus ParseDecimalReal(std::string_view text, long double& value) {
  if (!IsRealSyntax(text)) return ParseStatus::kMalformed;
  const std::string copy(text);  // strtold_l needs a terminated string
  // The same correctly rounded conversion as strtold, in the "C" locale.
  const long double parsed = strtold_l(copy.c_str(), nullptr, CLocale());
  // Overflow gives an infinity; underflow to zero or a subnormal is a value.
  if (std::isinf(parsed)) return ParseStatus::kOutOfRange;
  value = parsed;
  return ParseStatus::kOk;
}

ParseStatus ParseDecimalInteger(std::string_view text, std::int64_t& value) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  const std::size_t digits = DigitRun(text, pos);
  if (digits == 0 || pos + digits != text.size()) return ParseStatus::kMalformed;
  // Accumulate as a negative number so INT64_MIN is representable.
  std::int64_t accumulated = 0;
  for (; pos < text.size(); ++pos) {
    const int digit = text[pos] - '0';
    if (accumulated < (INT64_MIN + digit) / 10) return ParseStatus::kOutOfRange;
    accumulated = accumulated * 10 - digit;
  }
  if (!negative) {
    if (accumulated == INT64_MIN) return ParseStatus::kOutOfRange;
    accumulated = -accumulated;
  }
  value = accumulated;
  return ParseStatus::kOk;
}

}  // namespace sgp4ephem::detail
