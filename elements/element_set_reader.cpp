#include "elements/element_set_reader.hpp"

#include <cmath>

#include "astro/calendar.hpp"
#include "astro/constants.hpp"
#include "astro/math.hpp"
#include "elements/run_window.hpp"
#include "propagation/model_constants.hpp"
#include "propagation/propagator.hpp"
#include "text/console.hpp"
#include "text/number_format.hpp"
#include "text/number_parse.hpp"

namespace sgp4 {

namespace {

// Revolutions per day to radians per minute: divide by 1440 / (2 pi).
constexpr long double kRevPerDayPerRadPerMin = 229.183118052329283506618473609L;
constexpr long double kMinutesPerDay = 1440.0L;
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

std::string_view FieldText(std::string_view line, std::size_t first_column, std::size_t length) {
  const std::size_t start = first_column - 1;
  if (start >= line.size()) return {};
  std::string_view field = line.substr(start, length);
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  return field;
}

}  // namespace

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

void ReadElementSet(GravityModel model, char obsmode, long double& window_start,
                    long double& window_stop, long double& window_step,
                    std::string_view line1, std::string_view line2, char run_type,
                    char time_input, SatelliteRecord& rec, ConsoleInput& console) {
  long double minutes_per_unit = 0.0L, mu = 0.0L, earth_radius = 0.0L, ke = 0.0L, j2 = 0.0L,
              j3 = 0.0L, j4 = 0.0L, j3_over_j2 = 0.0L;
  GetGravityConstants(model, minutes_per_unit, mu, earth_radius, ke, j2, j3, j4, j3_over_j2);

  // The field is six characters wide, so the value fits in 32 bits.
  rec.satellite_number = static_cast<std::int32_t>(IntegerField(line1, 2, 6));
  ConsoleWriteLine(FormatInteger(rec.satellite_number, 6));

  const long double revs_per_day = RealField(line2, 53, 11);
  const long double mean_motion_dot = RealField(line1, 34, 10);
  const long double ddot_mantissa = RealField(line1, 45, 6);
  const long double ddot_exponent = static_cast<long double>(IntegerField(line1, 51, 2));
  const long double bstar_mantissa = RealField(line1, 54, 6);
  const long double bstar_exponent = static_cast<long double>(IntegerField(line1, 60, 2));

  rec.mean_motion_ddot = ddot_mantissa / kImpliedMantissaScale * Power(10.0L, ddot_exponent);
  rec.drag_term = bstar_mantissa / kImpliedMantissaScale * Power(10.0L, bstar_exponent);
  rec.mean_motion = revs_per_day / kRevPerDayPerRadPerMin;
  rec.semi_major_axis = Power(rec.mean_motion * minutes_per_unit, -kTwoThirds);
  rec.mean_motion_dot = mean_motion_dot / (kRevPerDayPerRadPerMin * kMinutesPerDay);
  rec.mean_motion_ddot =
      rec.mean_motion_ddot / (kRevPerDayPerRadPerMin * kMinutesPerDay * kMinutesPerDay);

  rec.eccentricity = RealField(line2, 27, 7) / kImpliedEccentricityScale;
  rec.inclination = RealField(line2, 9, 8) * kDegToRad;
  rec.ascending_node = RealField(line2, 18, 8) * kDegToRad;
  rec.argument_of_perigee = RealField(line2, 35, 8) * kDegToRad;
  rec.mean_anomaly = RealField(line2, 44, 8) * kDegToRad;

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

  rec.epoch_day = RealField(line1, 21, 12);
  rec.epoch_year = static_cast<std::uint8_t>(IntegerField(line1, 19, 2));
  const std::int16_t year = static_cast<std::int16_t>(
      rec.epoch_year < kFirstCenturyYear ? 2000 + rec.epoch_year : 1900 + rec.epoch_year);
  std::int16_t month = 0, day = 0, hour = 0, minute = 0;
  long double seconds = 0.0L;
  DayOfYearToDate(year, rec.epoch_day, month, day, hour, minute, seconds);
  JulianDate(year, month, day, hour, minute, seconds, rec.epoch_julian_date);

  if (run_type != 'v' && run_type != 'c') {
    AskRunWindow(console, time_input, rec.epoch_julian_date, window_start, window_stop,
                 window_step);
  }
  if (run_type == 'c' || run_type == 'C') {
    SetCatalogueWindow(window_start, window_stop, window_step);
  }

  InitPropagator(model, obsmode, rec.epoch_julian_date - kJulianDate1950, rec.drag_term,
                 rec.eccentricity, rec.argument_of_perigee, rec.inclination, rec.mean_anomaly,
                 rec.mean_motion, rec.ascending_node, rec);
}

}  // namespace sgp4
