/*
 * Reads a two-line element set's numeric fields by column and turns them into the satellite
 * record. RealField and IntegerField share FieldText's slicing and read a missing or malformed
 * field as 0. TwoLineFields applies them to every field, and the catalogue number also accepts the
 * alpha-5 form. TwoLineToRecord chains field reading, the model's minutes per unit and
 * FieldsToRecord.
 */
#include "elements/element_fields.hpp"

#include "elements/element_values.hpp"
#include "text/number_parse.hpp"

namespace sgp4ephem::detail {

namespace {

// Two-digit years below 57 are 20xx, others 19xx (the first satellite flew
// in 1957).
constexpr int kFirstCenturyYear = 57;
// An alpha-5 number: a letter worth 10 to 33, then four digits.
constexpr std::size_t kAlpha5Length = 5;
// The letter counts ten-thousands, so alpha-5 numbers follow on from the 99999 that five digits
// allow: B1234 is 11 * 10000 + 1234 = 111234.
constexpr std::int32_t kAlpha5LetterScale = 10000;

// A field starting past the line's end is empty, and substr trims one that runs past it, so a
// short line never throws. Only leading blanks are dropped; trailing ones stay and make the parse
// fail.
std::string_view FieldText(std::string_view line, std::size_t first_column, std::size_t length) {
  const std::size_t start = first_column - 1;
  if (start >= line.size()) return {};
  std::string_view field = line.substr(start, length);
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  return field;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Alpha5LetterValue
// Returned: 10 for A up to 33 for Z, skipping I and O (read too easily as
//           1 and 0); -1 for any other character.
int Alpha5LetterValue(char c) {
  if (c < 'A' || c > 'Z' || c == 'I' || c == 'O') return -1;
  int value = 10 + (c - 'A');
  if (c > 'I') --value;
  if (c > 'O') --value;
  return value;
}

}  // namespace

// GetGravityConstants fills all eight outputs; only minutes_per_unit is kept, the rest are
// scratch.
long double MinutesPerUnit(GravityModel model) {
  long double minutes_per_unit = 0.0L, mu = 0.0L, earth_radius = 0.0L, ke = 0.0L, j2 = 0.0L,
              j3 = 0.0L, j4 = 0.0L, j3_over_j2 = 0.0L;
  GetGravityConstants(model, minutes_per_unit, mu, earth_radius, ke, j2, j3, j4, j3_over_j2);
  return minutes_per_unit;
}

long double RealField(std::string_view line, std::size_t first_column, std::size_t length) {
  long double value = 0.0L;
  // Any status but kOk yields 0, so a malformed field cannot be told from a true zero here.
  if (ParseDecimalReal(FieldText(line, first_column, length), value) != ParseStatus::kOk) {
    return 0.0L;
  }
  return value;
}

std::int64_t IntegerField(std::string_view line, std::size_t first_column, std::size_t length) {
  std::int64_t value = 0;
  if (ParseDecimalInteger(FieldText(line, first_column, length), value) != ParseStatus::kOk) {
    return 0;
  }
  return value;
}

long double RealField(std::string_view line, const TwoLineField& field) {
  return RealField(line, field.first_column, field.length);
}

std::int64_t IntegerField(std::string_view line, const TwoLineField& field) {
  return IntegerField(line, field.first_column, field.length);
}

std::int32_t CatalogueNumberField(std::string_view line1) {
  // Columns 3-7, with column 2 blank.
  if (line1.size() >= 2 + kAlpha5Length && line1[1] == ' ') {
    const std::string_view field = line1.substr(2, kAlpha5Length);
    const int letter = Alpha5LetterValue(field[0]);
    if (letter >= 0 && IsDigit(field[1]) && IsDigit(field[2]) && IsDigit(field[3]) &&
        IsDigit(field[4])) {
      const std::int32_t digits = (field[1] - '0') * 1000 + (field[2] - '0') * 100 +
                                  (field[3] - '0') * 10 + (field[4] - '0');
      return letter * kAlpha5LetterScale + digits;
    }
  }
  // The field is six characters wide, so the value fits in 32 bits.
  return static_cast<std::int32_t>(IntegerField(line1, kCatalogueNumberField));
}

ElementFields TwoLineFields(std::string_view line1, std::string_view line2) {
  ElementFields fields;
  fields.satellite_number = CatalogueNumberField(line1);
  fields.revs_per_day = RealField(line2, kMeanMotionField);
  fields.mean_motion_dot = RealField(line1, kMeanMotionDotField);
  fields.ddot_mantissa = RealField(line1, kDdotMantissaField);
  fields.ddot_exponent = static_cast<long double>(IntegerField(line1, kDdotExponentField));
  fields.bstar_mantissa = RealField(line1, kBstarMantissaField);
  fields.bstar_exponent = static_cast<long double>(IntegerField(line1, kBstarExponentField));
  fields.eccentricity_digits = RealField(line2, kEccentricityField);
  fields.inclination_deg = RealField(line2, kInclinationField);
  fields.ascending_node_deg = RealField(line2, kAscendingNodeField);
  fields.argument_of_perigee_deg = RealField(line2, kArgumentOfPerigeeField);
  fields.mean_anomaly_deg = RealField(line2, kMeanAnomalyField);
  fields.epoch_day = RealField(line1, kEpochDayField);
  fields.epoch_year = static_cast<std::uint8_t>(IntegerField(line1, kEpochYearField));
  // A two-digit year below 57 is 20xx, any other 19xx: 56 gives 2056 and 57 gives 1957.
  fields.full_year = static_cast<std::int16_t>(
      fields.epoch_year < kFirstCenturyYear ? 2000 + fields.epoch_year : 1900 + fields.epoch_year);
  return fields;
}

void FieldsToRecord(long double minutes_per_unit, const ElementFields& fields,
                    SatelliteRecord& rec) {
  ElementValuesToRecord(minutes_per_unit, ElementValuesOf(fields), rec);
  // Set after the conversion, so these two come straight from the fields whatever that call
  // writes.
  rec.epoch_day = fields.epoch_day;
  rec.epoch_year = fields.epoch_year;
}

void TwoLineToRecord(GravityModel model, std::string_view line1, std::string_view line2,
                     SatelliteRecord& rec) {
  FieldsToRecord(MinutesPerUnit(model), TwoLineFields(line1, line2), rec);
}

}  // namespace sgp4ephem::detail
