#include "elements/element_values.hpp"

#include <cmath>

#include "astro/calendar.hpp"
#include "astro/constants.hpp"
#include "astro/math.hpp"
#include "propagation/model_constants.hpp"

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

}  // namespace

ElementValues ElementValuesOf(const ElementFields& fields) {
  ElementValues elements;
  elements.satellite_number = fields.satellite_number;
  std::int16_t month = 0, day = 0, hour = 0, minute = 0;
  long double seconds = 0.0L;
  DayOfYearToDate(fields.full_year, fields.epoch_day, month, day, hour, minute, seconds);
  JulianDate(fields.full_year, month, day, hour, minute, seconds, elements.epoch_julian_date);
  elements.mean_motion_dot = fields.mean_motion_dot;
  elements.mean_motion_ddot =
      fields.ddot_mantissa / kImpliedMantissaScale * Power(10.0L, fields.ddot_exponent);
  elements.drag_term =
      fields.bstar_mantissa / kImpliedMantissaScale * Power(10.0L, fields.bstar_exponent);
  elements.eccentricity = fields.eccentricity_digits / kImpliedEccentricityScale;
  elements.inclination_deg = fields.inclination_deg;
  elements.ascending_node_deg = fields.ascending_node_deg;
  elements.argument_of_perigee_deg = fields.argument_of_perigee_deg;
  elements.mean_anomaly_deg = fields.mean_anomaly_deg;
  elements.revs_per_day = fields.revs_per_day;
  return elements;
}

void ElementValuesToRecord(long double minutes_per_unit, const ElementValues& elements,
                           SatelliteRecord& rec) {
  rec.satellite_number = elements.satellite_number;

  rec.drag_term = elements.drag_term;
  rec.mean_motion = elements.revs_per_day / kRevPerDayPerRadPerMin;
  rec.semi_major_axis = Power(rec.mean_motion * minutes_per_unit, -kTwoThirds);
  rec.mean_motion_dot = elements.mean_motion_dot / (kRevPerDayPerRadPerMin * kMinutesPerDay);
  rec.mean_motion_ddot =
      elements.mean_motion_ddot / (kRevPerDayPerRadPerMin * kMinutesPerDay * kMinutesPerDay);

  rec.eccentricity = elements.eccentricity;
  rec.inclination = elements.inclination_deg * kDegToRad;
  rec.ascending_node = elements.ascending_node_deg * kDegToRad;
  rec.argument_of_perigee = elements.argument_of_perigee_deg * kDegToRad;
  rec.mean_anomaly = elements.mean_anomaly_deg * kDegToRad;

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

  rec.epoch_julian_date = elements.epoch_julian_date;
}

}  // namespace sgp4ephem::detail
