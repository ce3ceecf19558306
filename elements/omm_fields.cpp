#include "elements/omm_fields.hpp"

#include <cstdint>
#include <string>

#include "astro/calendar.hpp"
#include "text/io_error.hpp"
#include "text/number_parse.hpp"

namespace sgp4ephem::detail {

namespace {

constexpr std::array<std::string_view, static_cast<std::size_t>(OmmKeyword::kCount)> kKeywordNames =
    {"NORAD_CAT_ID",  "EPOCH",           "MEAN_MOTION",       "ECCENTRICITY",
     "INCLINATION",   "RA_OF_ASC_NODE",  "ARG_OF_PERICENTER", "MEAN_ANOMALY",
     "BSTAR",         "MEAN_MOTION_DOT", "MEAN_MOTION_DDOT",  "MEAN_ELEMENT_THEORY",
     "EPHEMERIS_TYPE"};

// The keyword of the satellite's name, read for the set's name only.
constexpr std::string_view kObjectName = "OBJECT_NAME";
// OMM catalogue numbers have up to nine digits (they fit in 32 bits).
constexpr std::size_t kMaxCatalogueDigits = 9;
// A bad value is quoted in the report up to this many characters.
constexpr std::size_t kMaxQuotedLength = 40;
// The seconds' decimals beyond this many change the day by less than 1e-30
// of a day, far below the 80-bit resolution of a day count (about 1e-17).
constexpr std::size_t kMaxSecondsDecimals = 30;
// Decimals of the day formed from the time of day: enough that the
// correctly rounded 80-bit value of the quotient is that of its digits.
constexpr std::size_t kDayDecimals = 40;
constexpr std::int64_t kSecondsPerDay = 86400;
// A power of ten beyond this cannot belong to an 80-bit value other than 0
// or infinity; the count stops there so that it cannot overflow.
constexpr long kExponentLimit = 100000;
// The mantissa of B* and of the second derivative has five digits, the
// eccentricity seven, before its implied decimal point.
constexpr int kMantissaDigits = 5;
constexpr int kEccentricityDigits = 7;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' ||
                           text.front() == '\n')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                           text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

std::string_view Name(OmmKeyword keyword) {
  return kKeywordNames[static_cast<std::size_t>(keyword)];
}

// A value for the report: at most kMaxQuotedLength characters, anything
// that is not printable ASCII shown as '?'.
std::string Quoted(std::string_view value) { return QuotedValue(value, kMaxQuotedLength); }

// A decimal number as sign, significant digits and power of ten:
// value = sign 0.digits x 10^exponent, digits without leading zeros (empty
// for zero).
struct Decimal {
  bool negative = false;
  std::string digits;
  long exponent = 0;
};

// ParseDecimal
// Returned: true with number set when text is a real number in the syntax
//           of ParseDecimalReal and within the 80-bit range.
bool ParseDecimal(std::string_view text, Decimal& number) {
  long double check = 0.0L;
  if (ParseDecimalReal(text, check) != ParseStatus::kOk) return false;
  std::size_t pos = 0;
  number = Decimal{};
  if (text[pos] == '+' || text[pos] == '-') number.negative = text[pos++] == '-';
  long whole_digits = 0;
  bool leading = true;
  for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
    if (leading && text[pos] == '0') continue;
    leading = false;
    number.digits += text[pos];
    ++whole_digits;
  }
  long zeros_after_point = 0;
  if (pos < text.size() && text[pos] == '.') {
    for (++pos; pos < text.size() && IsDigit(text[pos]); ++pos) {
      if (leading && text[pos] == '0') {
        ++zeros_after_point;
        continue;
      }
      leading = false;
      number.digits += text[pos];
    }
  }
  long exponent = 0;
  if (pos < text.size()) {  // E or e, as the syntax check has made sure
    ++pos;
    bool negative_exponent = false;
    if (text[pos] == '+' || text[pos] == '-') negative_exponent = text[pos++] == '-';
    for (; pos < text.size(); ++pos) {
      if (exponent < kExponentLimit) exponent = exponent * 10 + (text[pos] - '0');
    }
    if (negative_exponent) exponent = -exponent;
  }
  number.exponent = number.digits.empty() ? 0 : whole_digits - zeros_after_point + exponent;
  return true;
}

// ScaledValue
// Returned: true with value set to the correctly rounded 80-bit value of
//           number x 10^shift; false when that is beyond the 80-bit range.
bool ScaledValue(const Decimal& number, long shift, long double& value) {
  if (number.digits.empty()) {
    value = number.negative ? -0.0L : 0.0L;
    return true;
  }
  std::string text = number.negative ? "-0." : "0.";
  text += number.digits;
  text += 'e';
  text += std::to_string(number.exponent + shift);
  return ParseDecimalReal(text, value) == ParseStatus::kOk;
}

// The parts of a date and time, read digit by digit.
struct DigitCursor {
  std::string_view text;
  std::size_t pos = 0;
  // Reads exactly count digits; false when they are not there.
  bool Digits(std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = 0; i < count; ++i, ++pos) {
      if (pos >= text.size() || !IsDigit(text[pos])) return false;
      value = value * 10 + (text[pos] - '0');
    }
    return true;
  }
  bool Char(char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
  }
};

// Day of the year (from 1) of a calendar date; 0 when the date does not exist.
int DayOfYear(int year, int month, int day) {
  static constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  static constexpr int kDaysIn[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  // The project's one calendar rule (astro/calendar.hpp): the year is four
  // digits, so it fits the rule's 16 bits.
  const int leap = IsLeapYear(static_cast<std::int16_t>(year)) ? 1 : 0;
  const int days_in_month = kDaysIn[month - 1] + (month == 2 ? leap : 0);
  if (day < 1 || day > days_in_month) return 0;
  return kDaysBefore[month - 1] + day + (month > 2 ? leap : 0);
}

// DayText
// Given:    whole_seconds, seconds since the start of day 0 of the year;
//           decimals, the decimals of the seconds.
// Returned: the day count, whole_seconds.decimals / 86400, as decimal text
//           with kDayDecimals decimals (exact whenever the quotient ends
//           within them, as it does for a time to the microsecond).
std::string DayText(std::int64_t whole_seconds, std::string_view decimals) {
  const std::string whole = std::to_string(whole_seconds);
  std::string dividend = whole;
  dividend.append(decimals);
  const std::size_t point = whole.size();
  dividend.append(point + kDayDecimals - dividend.size(), '0');
  std::string quotient;
  std::int64_t remainder = 0;
  for (std::size_t i = 0; i < dividend.size(); ++i) {
    if (i == point) quotient += '.';
    remainder = remainder * 10 + (dividend[i] - '0');
    quotient += static_cast<char>('0' + remainder / kSecondsPerDay);
    remainder %= kSecondsPerDay;
  }
  return quotient;
}

}  // namespace

std::optional<OmmKeyword> OmmKeywordFor(std::string_view name) {
  for (std::size_t i = 0; i < kKeywordNames.size(); ++i) {
    if (kKeywordNames[i] == name) return static_cast<OmmKeyword>(i);
  }
  return std::nullopt;
}

// Notes keyword as given in text, and a second time as repeated.
void NoteGiven(OmmText& text, OmmKeyword keyword) {
  const std::size_t index = static_cast<std::size_t>(keyword);
  if (text.given[index] && !text.repeated) text.repeated = keyword;
  text.given[index] = true;
}

void SetOmmValue(OmmText& text, std::string_view name, std::string_view value) {
  if (name == kObjectName) {
    text.object_name = Trim(value);
    return;
  }
  const std::optional<OmmKeyword> keyword = OmmKeywordFor(name);
  if (!keyword) return;
  NoteGiven(text, *keyword);
  text.values[static_cast<std::size_t>(*keyword)] = Trim(value);
}

void ClearOmmValue(OmmText& text, std::string_view name) {
  if (name == kObjectName) {
    text.object_name.reset();
    return;
  }
  const std::optional<OmmKeyword> keyword = OmmKeywordFor(name);
  if (!keyword) return;
  NoteGiven(text, *keyword);
  text.values[static_cast<std::size_t>(*keyword)].reset();
}

bool OmmEpochDay(std::string_view epoch, std::int16_t& year, long double& day) {
  DigitCursor cursor{epoch};
  int y = 0, a = 0, day_of_year = 0, hour = 0, minute = 0, second = 0;
  if (!cursor.Digits(4, y) || !cursor.Char('-')) return false;
  // YYYY-DDD or YYYY-MM-DD: three digits then 'T', or two and a '-'.
  if (!cursor.Digits(2, a)) return false;
  if (cursor.Char('-')) {
    int d = 0;
    if (!cursor.Digits(2, d)) return false;
    day_of_year = DayOfYear(y, a, d);
  } else {
    int third = 0;
    if (!cursor.Digits(1, third)) return false;
    day_of_year = a * 10 + third;
    if (day_of_year > (IsLeapYear(static_cast<std::int16_t>(y)) ? 366 : 365)) day_of_year = 0;
  }
  if (day_of_year == 0 || !cursor.Char('T')) return false;
  if (!cursor.Digits(2, hour) || !cursor.Char(':') || !cursor.Digits(2, minute) ||
      !cursor.Char(':') || !cursor.Digits(2, second)) {
    return false;
  }
  // Hours 0-23, minutes 0-59, seconds 0-60 (60 for a leap second).
  if (hour > 23 || minute > 59 || second > 60) return false;
  std::string_view decimals;
  if (cursor.Char('.')) {
    const std::size_t start = cursor.pos;
    while (cursor.pos < epoch.size() && IsDigit(epoch[cursor.pos])) ++cursor.pos;
    if (cursor.pos == start) return false;
    decimals = epoch.substr(start, cursor.pos - start);
    if (decimals.size() > kMaxSecondsDecimals) decimals = decimals.substr(0, kMaxSecondsDecimals);
  }
  cursor.Char('Z');
  if (cursor.pos != epoch.size() || y == 0) return false;
  const std::int64_t whole_seconds =
      static_cast<std::int64_t>(day_of_year) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
  year = static_cast<std::int16_t>(y);
  return ParseDecimalReal(DayText(whole_seconds, decimals), day) == ParseStatus::kOk;
}

std::optional<OmmFieldError> OmmFields(const OmmText& text, ElementFields& fields) {
  const auto value = [&](OmmKeyword keyword) {
    return text.values[static_cast<std::size_t>(keyword)];
  };
  std::optional<std::int32_t> known_number;
  const auto skipped = [&](OmmKeyword keyword, std::string why) {
    return OmmFieldError{std::string(Name(keyword)), std::move(why), known_number};
  };
  // A keyword given twice leaves the set's meaning open: neither value is
  // taken. The catalogue number names the set unless it is the one.
  if (text.repeated == OmmKeyword::kNoradCatId) {
    return skipped(OmmKeyword::kNoradCatId, "is given twice");
  }
  const std::optional<std::string_view> id = value(OmmKeyword::kNoradCatId);
  if (!id) return skipped(OmmKeyword::kNoradCatId, "is missing");
  bool id_ok = !id->empty() && id->size() <= kMaxCatalogueDigits;
  std::int32_t catalogue_number = 0;
  for (const char c : *id) {
    if (!IsDigit(c)) id_ok = false;
    if (id_ok) catalogue_number = catalogue_number * 10 + (c - '0');
  }
  if (!id_ok) return skipped(OmmKeyword::kNoradCatId, Quoted(*id) + " is not a catalogue number");
  known_number = catalogue_number;
  if (text.repeated) return skipped(*text.repeated, "is given twice");
  fields = ElementFields{};
  fields.satellite_number = catalogue_number;

  if (const auto theory = value(OmmKeyword::kMeanElementTheory)) {
    std::string upper(*theory);
    for (char& c : upper) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (upper != "SGP4" && upper != "SGP/SGP4") {
      return skipped(OmmKeyword::kMeanElementTheory, "is " + Quoted(*theory) + ", not SGP4");
    }
  }
  if (const auto type = value(OmmKeyword::kEphemerisType)) {
    std::int64_t ephemeris_type = -1;
    if (ParseDecimalInteger(*type, ephemeris_type) != ParseStatus::kOk || ephemeris_type != 0) {
      return skipped(OmmKeyword::kEphemerisType, "is " + Quoted(*type) + ", not 0");
    }
  }

  const auto epoch = value(OmmKeyword::kEpoch);
  if (!epoch) return skipped(OmmKeyword::kEpoch, "is missing");
  if (!OmmEpochDay(*epoch, fields.full_year, fields.epoch_day)) {
    return skipped(OmmKeyword::kEpoch, Quoted(*epoch) + " is not a date");
  }
  fields.epoch_year = static_cast<std::uint8_t>(fields.full_year % 100);

  // The numeric keywords in the order of the two-line fields.
  static constexpr OmmKeyword kNumeric[] = {
      OmmKeyword::kMeanMotionDot,   OmmKeyword::kMeanMotionDdot, OmmKeyword::kBstar,
      OmmKeyword::kInclination,     OmmKeyword::kRaOfAscNode,    OmmKeyword::kEccentricity,
      OmmKeyword::kArgOfPericenter, OmmKeyword::kMeanAnomaly,    OmmKeyword::kMeanMotion};
  for (const OmmKeyword keyword : kNumeric) {
    const auto text_value = value(keyword);
    if (!text_value) return skipped(keyword, "is missing");
    Decimal number;
    if (!ParseDecimal(*text_value, number)) {
      return skipped(keyword, Quoted(*text_value) + " is not a number");
    }
    // Where the value goes, and the power of ten that brings it to the
    // two-line field's form.
    long double* target = nullptr;
    long shift = 0;
    switch (keyword) {
      case OmmKeyword::kMeanMotionDot: target = &fields.mean_motion_dot; break;
      case OmmKeyword::kMeanMotionDdot:
        target = &fields.ddot_mantissa;
        shift = kMantissaDigits - number.exponent;
        fields.ddot_exponent = static_cast<long double>(number.exponent);
        break;
      case OmmKeyword::kBstar:
        target = &fields.bstar_mantissa;
        shift = kMantissaDigits - number.exponent;
        fields.bstar_exponent = static_cast<long double>(number.exponent);
        break;
      case OmmKeyword::kInclination: target = &fields.inclination_deg; break;
      case OmmKeyword::kRaOfAscNode: target = &fields.ascending_node_deg; break;
      case OmmKeyword::kEccentricity:
        target = &fields.eccentricity_digits;
        shift = kEccentricityDigits;
        break;
      case OmmKeyword::kArgOfPericenter: target = &fields.argument_of_perigee_deg; break;
      case OmmKeyword::kMeanAnomaly: target = &fields.mean_anomaly_deg; break;
      default: target = &fields.revs_per_day; break;
    }
    if (!ScaledValue(number, shift, *target)) {
      return skipped(keyword, Quoted(*text_value) + " is out of range");
    }
  }
  return std::nullopt;
}

std::string OmmSetReport(const OmmFieldError& error, std::size_t position) {
  std::string report = "OMM set " + std::to_string(position);
  if (error.catalogue_number) {
    report += " (catalogue number " + std::to_string(*error.catalogue_number) + ")";
  }
  return report + ": " + error.keyword + " " + error.message + ", set skipped";
}

bool OmmToRecord(GravityModel model, const OmmText& text, SatelliteRecord& rec,
                 std::string& problem) {
  ElementFields fields;
  if (const auto error = OmmFields(text, fields)) {
    problem = OmmSetReport(*error, 1);
    return false;
  }
  FieldsToRecord(MinutesPerUnit(model), fields, rec);
  return true;
}

}  // namespace sgp4ephem::detail
