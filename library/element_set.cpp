#include "sgp4ephem/element_set.hpp"

#include <array>
#include <cstddef>

#include "astro/calendar.hpp"
#include "astro/math.hpp"
#include "elements/element_fields.hpp"
#include "elements/omm_fields.hpp"
#include "library/conversions.hpp"
#include "text/number_parse.hpp"

namespace sgp4ephem {

namespace {

// The mantissas of the second derivative and of B* carry an implied decimal
// point before their five digits; the eccentricity before its seven.
constexpr long double kImpliedMantissaScale = 100000.0L;
constexpr long double kImpliedEccentricityScale = 10000000.0L;

enum class FieldKind { kInteger, kReal };

// One field the reader uses: which line, where, and its kind.
struct FieldColumns {
  int line;
  std::size_t first_column;
  std::size_t length;
  FieldKind kind;
  const char* name;
};

// The fields in the order they are checked: line 1 left to right, then
// line 2. Columns and lengths are those the program's reader takes.
constexpr std::array<FieldColumns, 14> kFields{{
    {1, 2, 6, FieldKind::kInteger, "catalogue number"},
    {1, 19, 2, FieldKind::kInteger, "epoch year"},
    {1, 21, 12, FieldKind::kReal, "epoch day"},
    {1, 34, 10, FieldKind::kReal, "first derivative of the mean motion"},
    {1, 45, 6, FieldKind::kReal, "second derivative of the mean motion (mantissa)"},
    {1, 51, 2, FieldKind::kInteger, "second derivative of the mean motion (exponent)"},
    {1, 54, 6, FieldKind::kReal, "B* drag term (mantissa)"},
    {1, 60, 2, FieldKind::kInteger, "B* drag term (exponent)"},
    {2, 9, 8, FieldKind::kReal, "inclination"},
    {2, 18, 8, FieldKind::kReal, "right ascension of the ascending node"},
    {2, 27, 7, FieldKind::kReal, "eccentricity"},
    {2, 35, 8, FieldKind::kReal, "argument of perigee"},
    {2, 44, 8, FieldKind::kReal, "mean anomaly"},
    {2, 53, 11, FieldKind::kReal, "mean motion"},
}};

// Line: the first 69 columns of a line, without a trailing line end.
std::string_view Columns(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line.substr(0, std::min(line.size(), sgp4ephem::detail::kElementLineLength));
}

// RawField: the field's characters as they stand (fewer on a short line).
std::string_view RawField(std::string_view line, const FieldColumns& columns) {
  const std::size_t start = columns.first_column - 1;
  if (start >= line.size()) return {};
  return line.substr(start, columns.length);
}

// IsAlpha5: whether line 1 holds an alpha-5 catalogue number (columns 3-7,
// e.g. A0000), by the program's own rule: such a field is not a decimal
// integer (IntegerField reads it as 0), yet CatalogueNumberField gives its
// value, which is at least 100000; any other malformed field reads as 0.
bool IsAlpha5(std::string_view line1) {
  return sgp4ephem::detail::IntegerField(line1, 2, 6) == 0 &&
         sgp4ephem::detail::CatalogueNumberField(line1) != 0;
}

// FieldStatus: whether the field reads as a number, by the reader's rule:
// leading blanks skipped, the rest a number in its entirety.
sgp4ephem::detail::ParseStatus FieldStatus(std::string_view raw, FieldKind kind) {
  while (!raw.empty() && raw.front() == ' ') raw.remove_prefix(1);
  if (kind == FieldKind::kInteger) {
    std::int64_t value = 0;
    return sgp4ephem::detail::ParseDecimalInteger(raw, value);
  }
  long double value = 0.0L;
  return sgp4ephem::detail::ParseDecimalReal(raw, value);
}

ReadError FieldError(const FieldColumns& columns, std::string_view raw,
                     sgp4ephem::detail::ParseStatus status) {
  ReadError error;
  error.line = columns.line;
  error.first_column = static_cast<int>(columns.first_column);
  error.last_column = static_cast<int>(columns.first_column + columns.length - 1);
  error.field = columns.name;
  error.text = std::string(raw);
  std::string what;
  if (raw.find_first_not_of(' ') == std::string_view::npos) {
    what = "is missing";
  } else if (status == sgp4ephem::detail::ParseStatus::kOutOfRange) {
    what = "is out of range";
  } else {
    what = "is not a number";
  }
  error.message = "line " + std::to_string(columns.line) + ", columns " +
                  std::to_string(error.first_column) + "-" + std::to_string(error.last_column) +
                  ": " + columns.name + " " + what + ": \"" + error.text + "\"";
  return error;
}

ReadError LineNumberError(int line, std::string_view text) {
  ReadError error;
  error.line = line;
  error.first_column = 1;
  error.last_column = 1;
  error.field = "line number";
  error.text = std::string(text.substr(0, 1));
  error.message = "line " + std::to_string(line) + ", column 1: line number is not " +
                  std::to_string(line) + ": \"" + error.text + "\"";
  return error;
}

// DisplayValues: the set's values in the units the lines state them,
// from the fields as read.
void DisplayValues(const sgp4ephem::detail::ElementFields& fields, ElementSet& set) {
  set.catalogue_number = fields.satellite_number;
  set.epoch_year = fields.full_year;
  set.epoch_day = fields.epoch_day;
  std::int16_t month = 0, day = 0, hour = 0, minute = 0;
  long double seconds = 0.0L;
  sgp4ephem::detail::DayOfYearToDate(fields.full_year, fields.epoch_day, month, day, hour, minute,
                                     seconds);
  sgp4ephem::detail::JulianDate(fields.full_year, month, day, hour, minute, seconds,
                                set.epoch_julian_date);

  set.mean_motion_dot = fields.mean_motion_dot;
  set.mean_motion_ddot = fields.ddot_mantissa / kImpliedMantissaScale *
                         sgp4ephem::detail::Power(10.0L, fields.ddot_exponent);
  set.drag_term = fields.bstar_mantissa / kImpliedMantissaScale *
                  sgp4ephem::detail::Power(10.0L, fields.bstar_exponent);
  set.inclination = fields.inclination_deg;
  set.ascending_node = fields.ascending_node_deg;
  set.eccentricity = fields.eccentricity_digits / kImpliedEccentricityScale;
  set.argument_of_perigee = fields.argument_of_perigee_deg;
  set.mean_anomaly = fields.mean_anomaly_deg;
  set.mean_motion = fields.revs_per_day;
  set.source = SourceOf(fields);
}

// OmmValue: a keyword's value text without its blanks and a trailing unit
// in brackets.
std::string_view OmmValue(std::string_view value) {
  const auto trim = [](std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
  };
  value = trim(value);
  if (!value.empty() && value.back() == ']') {
    const std::size_t open = value.rfind('[');
    if (open != std::string_view::npos) value = trim(value.substr(0, open));
  }
  return value;
}

// OmmError: the error for a record the OMM reader refuses, from its report
// "OMM set 1[ (catalogue number N)]: KEYWORD why, set skipped".
ReadError OmmError(const std::string& report, const std::map<std::string, std::string>& keywords) {
  ReadError error;
  std::string_view rest = report;
  const std::size_t colon = rest.find(": ");
  if (colon != std::string_view::npos) rest.remove_prefix(colon + 2);
  constexpr std::string_view kSkipped = ", set skipped";
  if (rest.size() >= kSkipped.size() && rest.substr(rest.size() - kSkipped.size()) == kSkipped) {
    rest.remove_suffix(kSkipped.size());
  }
  error.field = std::string(rest.substr(0, rest.find(' ')));
  const auto found = keywords.find(error.field);
  if (found != keywords.end()) error.text = std::string(OmmValue(found->second));
  error.message = "OMM record: " + std::string(rest);
  return error;
}

}  // namespace

ReadResult ReadTwoLineElementSet(std::string_view line1, std::string_view line2) {
  const std::string_view first = Columns(line1);
  const std::string_view second = Columns(line2);
  ReadResult result;
  if (first.empty() || first.front() != '1') {
    result.error = LineNumberError(1, first);
    return result;
  }
  if (second.empty() || second.front() != '2') {
    result.error = LineNumberError(2, second);
    return result;
  }
  for (const FieldColumns& columns : kFields) {
    // The catalogue number comes first; an alpha-5 number is not checked as
    // a decimal integer.
    if (&columns == &kFields.front() && IsAlpha5(first)) continue;
    const std::string_view raw = RawField(columns.line == 1 ? first : second, columns);
    const sgp4ephem::detail::ParseStatus status = FieldStatus(raw, columns.kind);
    if (status != sgp4ephem::detail::ParseStatus::kOk) {
      result.error = FieldError(columns, raw, status);
      return result;
    }
  }
  ElementSet set;
  set.line1 = std::string(first);
  set.line2 = std::string(second);
  DisplayValues(sgp4ephem::detail::TwoLineFields(first, second), set);
  result.element_set = std::move(set);
  return result;
}

ReadResult ReadOmmElementSet(const std::map<std::string, std::string>& keywords) {
  sgp4ephem::detail::OmmText text;
  for (const auto& [name, value] : keywords)
    sgp4ephem::detail::SetOmmValue(text, name, OmmValue(value));
  ReadResult result;
  sgp4ephem::detail::ElementFields fields;
  if (const auto report = sgp4ephem::detail::OmmFields(text, 1, fields)) {
    result.error = OmmError(*report, keywords);
    return result;
  }
  ElementSet set;
  DisplayValues(fields, set);
  result.element_set = std::move(set);
  return result;
}

}  // namespace sgp4ephem
