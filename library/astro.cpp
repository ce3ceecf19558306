#include "sgp4ephem/astro.hpp"

#include <cmath>

#include "astro/calendar.hpp"
#include "astro/classical_elements.hpp"
#include "astro/constants.hpp"
#include "library/conversions.hpp"

namespace sgp4ephem {

namespace {

// A value a line can show: the elements are finite for every state the
// model produces, but the marker stands in should that ever fail (as the
// program does).
long double Printable(long double value) {
  return std::isfinite(value) ? value : sgp4ephem::detail::kInfinite;
}

long double Degrees(long double radians) {
  return Printable(radians) * sgp4ephem::detail::kRadToDeg;
}

}  // namespace

long double UndefinedAngle() {
  return sgp4ephem::detail::kUndefined * sgp4ephem::detail::kRadToDeg;
}

ClassicalElements ElementsOf(const Vector& position, const Vector& velocity, Gravity gravity) {
  long double minutes_per_unit = 0.0L, mu = 0.0L, earth_radius = 0.0L, ke = 0.0L, j2 = 0.0L,
              j3 = 0.0L, j4 = 0.0L, j3_over_j2 = 0.0L;
  sgp4ephem::detail::GetGravityConstants(ModelOf(gravity), minutes_per_unit, mu, earth_radius, ke,
                                         j2, j3, j4, j3_over_j2);
  ClassicalElements el;
  sgp4ephem::detail::StateToElements(
      ToModel(position), ToModel(velocity), mu, el.semi_latus_rectum, el.semi_major_axis,
      el.eccentricity, el.inclination, el.ascending_node, el.argument_of_perigee, el.true_anomaly,
      el.mean_anomaly, el.argument_of_latitude, el.true_longitude, el.longitude_of_perigee);
  el.semi_latus_rectum = Printable(el.semi_latus_rectum);
  el.semi_major_axis = Printable(el.semi_major_axis);
  el.eccentricity = Printable(el.eccentricity);
  el.inclination = Degrees(el.inclination);
  el.ascending_node = Degrees(el.ascending_node);
  el.argument_of_perigee = Degrees(el.argument_of_perigee);
  el.true_anomaly = Degrees(el.true_anomaly);
  el.mean_anomaly = Degrees(el.mean_anomaly);
  el.argument_of_latitude = Degrees(el.argument_of_latitude);
  el.true_longitude = Degrees(el.true_longitude);
  el.longitude_of_perigee = Degrees(el.longitude_of_perigee);
  return el;
}

long double JulianDate(const CalendarTime& time) {
  long double julian_date = 0.0L;
  sgp4ephem::detail::JulianDate(time.year, time.month, time.day, time.hour, time.minute,
                                time.seconds, julian_date);
  return julian_date;
}

CalendarTime CalendarOf(long double julian_date) {
  CalendarTime t;
  sgp4ephem::detail::JulianDateToCalendar(julian_date, t.year, t.month, t.day, t.hour, t.minute,
                                          t.seconds);
  return t;
}

CalendarTime CalendarOfDayOfYear(std::int16_t year, long double day_of_year) {
  CalendarTime t;
  t.year = year;
  sgp4ephem::detail::DayOfYearToDate(year, day_of_year, t.month, t.day, t.hour, t.minute,
                                     t.seconds);
  return t;
}

}  // namespace sgp4ephem
