/*
 * Formats ephemeris output lines as strings. Each public function converts its public values to
 * the model's types and passes a writer call to LineText. LineText gives the writer a buffer of
 * fixed size and trims the string to the end the writer returns. The step line without given
 * elements derives both the elements and the calendar from the state itself.
 */
#include "sgp4ephem/ephemeris_text.hpp"

#include "astro/calendar.hpp"
#include "astro/shown_elements.hpp"
#include "library/conversions.hpp"
#include "text/ephemeris_line.hpp"

namespace sgp4ephem {

namespace {

// LineText
// Given:    put, a function writing one line into a buffer of
//           kEphemerisLineCapacity characters and returning its end.
// Returned: the line as a string.
template <typename Put>
std::string LineText(Put put) {
  // The string is sized to full capacity first so the writer can write straight into data(); put
  // must not write past kEphemerisLineCapacity characters.
  std::string text(sgp4ephem::detail::kEphemerisLineCapacity, '\0');
  char* const begin = text.data();
  // The returned end minus begin is the line's length; an end 80 characters past begin leaves an
  // 80-character string.
  text.resize(static_cast<std::size_t>(put(begin) - begin));
  return text;
}

}  // namespace

std::string SatelliteLine(std::int32_t catalogue_number) {
  return LineText(
      [&](char* out) { return sgp4ephem::detail::PutSatelliteLine(out, catalogue_number); });
}

std::string EpochLine(const State& state) {
  const sgp4ephem::detail::Vector3 position = ToModel(state.position);
  const sgp4ephem::detail::Vector3 velocity = ToModel(state.velocity);
  return LineText([&](char* out) {
    return sgp4ephem::detail::PutEpochLine(out, state.minutes_since_epoch, position, velocity);
  });
}

std::string StepLine(const State& state, const ClassicalElements& elements,
                     const CalendarTime& calendar) {
  const detail::Vector3 position = ToModel(state.position);
  const detail::Vector3 velocity = ToModel(state.velocity);
  // Elements are copied field for field, in the order ShownElements takes them.
  const detail::ShownElements shown{elements.semi_major_axis,     elements.eccentricity,
                                    elements.inclination,         elements.ascending_node,
                                    elements.argument_of_perigee, elements.true_anomaly,
                                    elements.mean_anomaly};
  const detail::ShownCalendar date{calendar.year, calendar.month,  calendar.day,
                                   calendar.hour, calendar.minute, calendar.seconds};
  return LineText([&](char* out) {
    return detail::PutStepLine(out, state.minutes_since_epoch, position, velocity, shown, date);
  });
}

std::string StepLine(const State& state, Gravity gravity) {
  // The program's calendar, whose carry of the seconds stops at the day.
  CalendarTime calendar;
  // The calendar comes from the state's Julian date, not from its minutes since epoch.
  detail::JulianDateToCalendar(state.julian_date, calendar.year, calendar.month, calendar.day,
                               calendar.hour, calendar.minute, calendar.seconds);
  // Classical elements are derived from the state's position and velocity under the given gravity
  // set.
  return StepLine(state, ElementsOf(state.position, state.velocity, gravity), calendar);
}

}  // namespace sgp4ephem
