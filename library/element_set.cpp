#include "sgp4ephem/element_set.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <variant>

#include "astro/calendar.hpp"
#include "elements/element_fields.hpp"
#include "elements/element_values.hpp"
#include "elements/omm_fields.hpp"
#include "library/conversions.hpp"
#include "text/number_format.hpp"
#include "text/number_parse.hpp"

namespace sgp4ephem {

namespace {

using sgp4ephem::detail::kTwoLineFields;
using sgp4ephem::detail::TwoLineField;

// Line: the first 69 columns of a line, without a trailing line end.
std::string_view Columns(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line.substr(0, std::min(line.size(), sgp4ephem::detail::kElementLineLength));
}

// RawField: the field's characters as they stand (fewer on a short line).
std::string_view RawField(std::string_view line, const TwoLineField& columns) {
  const std::size_t start = columns.first_column - 1;
  if (start >= line.size()) return {};
  return line.substr(start, columns.length);
}

// IsAlpha5: whether line 1 holds an alpha-5 catalogue number (columns 3-7,
// e.g. A0000), by the program's own rule: such a field is not a decimal
// integer (IntegerField reads it as 0), yet CatalogueNumberField gives its
// value, which is at least 100000; any other malformed field reads as 0.
bool IsAlpha5(std::string_view line1) {
  return sgp4ephem::detail::IntegerField(line1, sgp4ephem::detail::kCatalogueNumberField) == 0 &&
         sgp4ephem::detail::CatalogueNumberField(line1) != 0;
}

// FieldStatus: whether the field reads as a number, by the reader's rule:
// leading blanks skipped, the rest a number in its entirety.
sgp4ephem::detail::ParseStatus FieldStatus(std::string_view raw, bool integer) {
  while (!raw.empty() && raw.front() == ' ') raw.remove_prefix(1);
  if (integer) {
    std::int64_t value = 0;
    return sgp4ephem::detail::ParseDecimalInteger(raw, value);
  }
  long double value = 0.0L;
  return sgp4ephem::detail::ParseDecimalReal(raw, value);
}

ReadError LineError(int line, int first_column, int last_column, const char* field,
                    std::string_view text, const std::string& what) {
  ReadError error;
  error.line = line;
  error.first_column = first_column;
  error.last_column = last_column;
  error.field = field;
  error.text = std::string(text);
  error.message = "line " + std::to_string(line) + ", columns " + std::to_string(first_column) +
                  "-" + std::to_string(last_column) + ": " + field + " " + what + ": \"" +
                  error.text + "\"";
  return error;
}

ReadError FieldError(const TwoLineField& columns, std::string_view raw,
                     sgp4ephem::detail::ParseStatus status) {
  std::string what;
  if (raw.find_first_not_of(' ') == std::string_view::npos) {
    what = "is missing";
  } else if (status == sgp4ephem::detail::ParseStatus::kOutOfRange) {
    what = "is out of range";
  } else {
    what = "is not a number";
  }
  return LineError(columns.line, static_cast<int>(columns.first_column),
                   static_cast<int>(columns.first_column + columns.length - 1), columns.name, raw,
                   what);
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

// The columns of the second line's catalogue number, the one checked
// against the first line's.
constexpr int kLine2NumberFirst = 3;
constexpr int kLine2NumberLast = 7;
// The columns of the epoch day, from the table of fields.
constexpr auto kEpochDayFirst = static_cast<int>(sgp4ephem::detail::kEpochDayField.first_column);
constexpr auto kEpochDayLast = static_cast<int>(sgp4ephem::detail::kEpochDayField.first_column +
                                                sgp4ephem::detail::kEpochDayField.length - 1);

// ColumnsText: columns first to last (from 1) of line, fewer on a short line.
std::string_view ColumnsText(std::string_view line, int first, int last) {
  const auto start = static_cast<std::size_t>(first - 1);
  if (start >= line.size()) return {};
  return line.substr(start, static_cast<std::size_t>(last) + 1 - static_cast<std::size_t>(first));
}

// SecondLineNumberError
// Given:    second, the second line; number, the first line's catalogue
//           number.
// Returned: an error when the second line's catalogue number is not a
//           number or not the first line's.
std::optional<ReadError> SecondLineNumberError(std::string_view second, std::int32_t number) {
  const std::string_view text = ColumnsText(second, kLine2NumberFirst, kLine2NumberLast);
  const std::int32_t second_number = sgp4ephem::detail::CatalogueNumberField(second);
  std::int64_t decimal = 0;
  std::string_view digits = ColumnsText(second, 2, kLine2NumberLast);
  while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
  const bool is_number =
      IsAlpha5(second) || sgp4ephem::detail::ParseDecimalInteger(digits, decimal) ==
                              sgp4ephem::detail::ParseStatus::kOk;
  if (!is_number) {
    return LineError(2, kLine2NumberFirst, kLine2NumberLast, "catalogue number", text,
                     "is not a number");
  }
  if (second_number != number) {
    return LineError(2, kLine2NumberFirst, kLine2NumberLast, "catalogue number", text,
                     "is not the first line's, " + std::to_string(number));
  }
  return std::nullopt;
}

// EpochDayError
// Returned: an error when the epoch day is below 1 or not below 1 + the
//           days of its year.
std::optional<ReadError> EpochDayError(std::string_view first,
                                       const sgp4ephem::detail::ElementFields& fields) {
  const int days = sgp4ephem::detail::IsLeapYear(fields.full_year) ? 366 : 365;
  // NaN cannot come from a field that reads as a number.
  if (fields.epoch_day >= 1.0L && fields.epoch_day < 1.0L + days) return std::nullopt;
  return LineError(
      1, kEpochDayFirst, kEpochDayLast, "epoch day",
      ColumnsText(first, kEpochDayFirst, kEpochDayLast),
      "is not 1 to below " + std::to_string(days + 1) + " in " + std::to_string(fields.full_year));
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

// OmmElementSet
// Given:    text, one record's keyword texts.
// Returned: the element set, or why the OMM reader refuses it.
std::variant<ElementSet, sgp4ephem::detail::OmmFieldError> OmmElementSet(
    const sgp4ephem::detail::OmmText& text) {
  sgp4ephem::detail::ElementFields fields;
  if (auto error = sgp4ephem::detail::OmmFields(text, fields)) return std::move(*error);
  return PublicSet(sgp4ephem::detail::ElementValuesOf(fields));
}

// The fields of ElementSetText and the OMM keywords they stand for.
struct TextField {
  std::string ElementSetText::*member;
  const char* name;
  const char* keyword;
};
const std::array<TextField, 11> kTextFields{{
    {&ElementSetText::catalogue_number, "catalogue_number", "NORAD_CAT_ID"},
    {&ElementSetText::epoch, "epoch", "EPOCH"},
    {&ElementSetText::mean_motion_dot, "mean_motion_dot", "MEAN_MOTION_DOT"},
    {&ElementSetText::mean_motion_ddot, "mean_motion_ddot", "MEAN_MOTION_DDOT"},
    {&ElementSetText::drag_term, "drag_term", "BSTAR"},
    {&ElementSetText::inclination, "inclination", "INCLINATION"},
    {&ElementSetText::ascending_node, "ascending_node", "RA_OF_ASC_NODE"},
    {&ElementSetText::eccentricity, "eccentricity", "ECCENTRICITY"},
    {&ElementSetText::argument_of_perigee, "argument_of_perigee", "ARG_OF_PERICENTER"},
    {&ElementSetText::mean_anomaly, "mean_anomaly", "MEAN_ANOMALY"},
    {&ElementSetText::mean_motion, "mean_motion", "MEAN_MOTION"},
}};

ReadResult Refused(ReadError error) {
  ReadResult result;
  result.error = std::move(error);
  return result;
}

ReadResult Made(ElementSet set) {
  ReadResult result;
  result.element_set = set;
  return result;
}

}  // namespace

ReadResult ReadTwoLineElementSet(std::string_view line1, std::string_view line2) {
  const std::string_view first = Columns(line1);
  const std::string_view second = Columns(line2);
  if (first.empty() || first.front() != '1') return Refused(LineNumberError(1, first));
  if (second.empty() || second.front() != '2') return Refused(LineNumberError(2, second));
  for (const TwoLineField& columns : kTwoLineFields) {
    // The catalogue number comes first; an alpha-5 number is not checked as
    // a decimal integer.
    if (&columns == &kTwoLineFields.front() && IsAlpha5(first)) continue;
    const std::string_view raw = RawField(columns.line == 1 ? first : second, columns);
    const sgp4ephem::detail::ParseStatus status = FieldStatus(raw, columns.integer);
    if (status != sgp4ephem::detail::ParseStatus::kOk) {
      return Refused(FieldError(columns, raw, status));
    }
  }
  const sgp4ephem::detail::ElementFields fields = sgp4ephem::detail::TwoLineFields(first, second);
  if (auto error = SecondLineNumberError(second, fields.satellite_number)) {
    return Refused(std::move(*error));
  }
  if (auto error = EpochDayError(first, fields)) return Refused(std::move(*error));
  return Made(PublicSet(sgp4ephem::detail::ElementValuesOf(fields)));
}

ReadResult ReadOmmElementSet(const std::map<std::string, std::string>& keywords) {
  sgp4ephem::detail::OmmText text;
  for (const auto& [name, value] : keywords) {
    sgp4ephem::detail::SetOmmValue(text, name, OmmValue(value));
  }
  auto set = OmmElementSet(text);
  if (auto* made = std::get_if<ElementSet>(&set)) return Made(*made);
  const auto& refusal = std::get<sgp4ephem::detail::OmmFieldError>(set);
  ReadError error;
  error.field = refusal.keyword;
  const auto found = keywords.find(refusal.keyword);
  if (found != keywords.end()) error.text = std::string(OmmValue(found->second));
  error.message = "OMM record: " + refusal.keyword + " " + refusal.message;
  return Refused(std::move(error));
}

ReadResult ElementSetFromNumbers(std::int32_t catalogue_number, long double epoch_julian_date,
                                 const MeanElements& elements) {
  ElementSet set;
  set.catalogue_number = catalogue_number;
  set.epoch_julian_date = epoch_julian_date;
  set.elements = elements;
  if (const char* field = FirstNotFinite(set)) {
    ReadError error;
    error.field = field;
    error.message = std::string(field) + " is not a finite number";
    return Refused(std::move(error));
  }
  return Made(set);
}

ReadResult ElementSetFromNumbers(std::int32_t catalogue_number, const CalendarTime& epoch,
                                 const MeanElements& elements) {
  const Checked<long double> julian_date = JulianDate(epoch);
  if (!julian_date) {
    ReadError error;
    error.field = "epoch";
    error.message = "epoch: " + julian_date.error;
    return Refused(std::move(error));
  }
  return ElementSetFromNumbers(catalogue_number, *julian_date, elements);
}

ReadResult ElementSetFromText(const ElementSetText& text) {
  sgp4ephem::detail::OmmText omm;
  for (const TextField& field : kTextFields) {
    const std::string& value = text.*field.member;
    // An empty text is a value not given.
    if (value.find_first_not_of(" \t") != std::string::npos) {
      sgp4ephem::detail::SetOmmValue(omm, field.keyword, value);
    }
  }
  auto set = OmmElementSet(omm);
  if (auto* made = std::get_if<ElementSet>(&set)) return Made(*made);
  const auto& refusal = std::get<sgp4ephem::detail::OmmFieldError>(set);
  ReadError error;
  for (const TextField& field : kTextFields) {
    if (refusal.keyword != field.keyword) continue;
    error.field = field.name;
    error.text = text.*field.member;
  }
  error.message = error.field + " " + refusal.message;
  return Refused(std::move(error));
}

}  // namespace sgp4ephem
