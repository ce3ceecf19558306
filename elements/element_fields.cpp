#include "elements/element_fields.hpp"

#include <cmath>

#include "astro/calendar.hpp"
#include "astro/constants.hpp"
#include "astro/math.hpp"
#include "propagation/model_constants.hpp"
#include "text/number_parse.hpp"

namespace sgp4ephem::detail {

namespace {

// Revolutions per day to radians per minute: divide by 1440 / (2 pi).
constexpr long double kRevPerDayPerRadPerMin = 229.183118052329283506618473609L;
// The mantissas of the second derivative and of B* carry an implied decimal
// point before their five digits.
constexpr long double kImpliedMantissaScale = 100000.0L;
// The eccentricity carries an implied decimal point before its seven digits.
constexpr long double kImpliedEccentricityScale = 10000000.0L;
// Within this of 1 the orbit is treated as parabolic: no apogee.
constexpr long double kParabolicTolerance = 1.0e-6L;
// Two-digit years below 57 are 20xx, others 19xx (the first satellite flew
// in 1957).
constexpr int kFirstCenturyYear = 57;
// An alpha-5 number: a letter worth 10 to 33, then four digits.
constexpr std::size_t kAlpha5Length = 5;
constexpr std::int32_t kAlpha5LetterScale = 10000;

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

long double MinutesPerUnit(GravityModel model) {
  long double minutes_per_unit = 0.0L, mu = 0.0L, earth_radius = 0.0L, ke = 0.0L, j2 = 0.0L,
              j3 = 0.0L, j4 = 0.0L, j3_over_j2 = 0.0L;
  GetGravityConstants(model, minutes_per_unit, mu, earth_radius, ke, j2, j3, j4, j3_over_j2);
  return minutes_per_unit;
}

long double RealField(std::string_view line, std::size_t first_column, std::size_t length) {
  long double value = 0.0L;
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
  return static_cast<std::int32_t>(IntegerField(line1, 2, 6));
}

ElementFields TwoLineFields(std::string_view line1, std::string_view line2) {
  ElementFields fields;
  fields.satellite_number = CatalogueNumberField(line1);
  fields.revs_per_day = RealField(line2, 53, 11);
  fields.mean_motion_dot = RealField(line1, 34, 10);
  fields.ddot_mantissa = RealField(line1, 45, 6);
  fields.ddot_exponent = static_cast<long double>(IntegerField(line1, 51, 2));
  fields.bstar_mantissa = RealField(line1, 54, 6);
  fields.bstar_exponent = static_cast<long double>(IntegerField(line1, 60, 2));
  fields.eccentricity_digits = RealField(line2, 27, 7);
  fields.inclination_deg = RealField(line2, 9, 8);
  fields.ascending_node_deg = RealField(line2, 18, 8);
  fields.argument_of_perigee_deg = RealField(line2, 35, 8);
  fields.mean_anomaly_deg = RealField(line2, 44, 8);
  fields.epoch_day = RealField(line1, 21, 12);
  fields.epoch_year = static_cast<std::uint8_t>(IntegerField(line1, 19, 2));
  fields.full_year = static_cast<std::int16_t>(
      fields.epoch_year < kFirstCenturyYear ? 2000 + fields.epoch_year : 1900 + fields.epoch_year);
  return fields;
}

void FieldsToRecord(long double minutes_per_unit, const ElementFields& fields,
                    SatelliteRecord& rec) {
  rec.satellite_number = fields.satellite_number;

  rec.mean_motion_ddot =
      fields.ddot_mantissa / kImpliedMantissaScale * Power(10.0L, fields.ddot_exponent);
  rec.drag_term =
      fields.bstar_mantissa / kImpliedMantissaScale * Power(10.0L, fields.bstar_exponent);
  rec.mean_motion = fields.revs_per_day / kRevPerDayPerRadPerMin;
  rec.semi_major_axis = Power(rec.mean_motion * minutes_per_unit, -kTwoThirds);
  rec.mean_motion_dot = fields.mean_motion_dot / (kRevPerDayPerRadPerMin * kMinutesPerDay);
  rec.mean_motion_ddot =
      rec.mean_motion_ddot / (kRevPerDayPerRadPerMin * kMinutesPerDay * kMinutesPerDay);

  rec.eccentricity = fields.eccentricity_digits / kImpliedEccentricityScale;
  rec.inclination = fields.inclination_deg * kDegToRad;
  rec.ascending_node = fields.ascending_node_deg * kDegToRad;
  rec.argument_of_perigee = fields.argument_of_perigee_deg * kDegToRad;
  rec.mean_anomaly = fields.mean_anomaly_deg * kDegToRad;

  if (std::fabs(rec.eccentricity - 1.0L) > kParabolicTolerance) {
    rec.perigee_altitude = rec.semi_major_axis * (1.0L - rec.eccentricity) - 1.0L;
    rec.apogee_altitude = rec.semi_major_axis * (1.0L + rec.eccentricity) - 1.0L;
  } else {
    rec.apogee_altitude = kInfinite;
    // A zero mean motion (or one whose square underflows) has no perigee:
    // the marker stands in for the infinite 4 / n^2.
    const long double four_over_n_sq = 4.0L / (rec.mean_motion * rec.mean_motion);
    rec.perigee_altitude =
        std::isfinite(four_over_n_sq) ? 2.0L * Power(four_over_n_sq, kOneThird) : kInfinite;
  }

  rec.epoch_day = fields.epoch_day;
  rec.epoch_year = fields.epoch_year;
  std::int16_t month = 0, day = 0, hour = 0, minute = 0;
  long double seconds = 0.0L;
  DayOfYearToDate(fields.full_year, rec.epoch_day, month, day, hour, minute, seconds);
  JulianDate(fields.full_year, month, day, hour, minute, seconds, rec.epoch_julian_date);
}

void TwoLineToRecord(GravityModel model, std::string_view line1, std::string_view line2,
                     SatelliteRecord& rec) {
  FieldsToRecord(MinutesPerUnit(model), TwoLineFields(line1, line2), rec);
}

}  // namespace sgp4ephem::detail
