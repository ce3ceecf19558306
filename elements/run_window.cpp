/*
 * Asks on the console for the time window of a run and turns it into minutes from the element
 * set's epoch. The time-input letter picks the dialogue: 'e' reads two calendar instants, 'd' two
 * year and day-of-year pairs, 'm' the three numbers directly. Any other letter leaves all three
 * outputs as they were. The 'e' and 'd' forms go through Julian dates, and each difference from
 * the epoch is scaled by kMinutesPerDay. SetCatalogueWindow overwrites all three with fixed
 * catalogue constants and reads nothing.
 */
#include "elements/run_window.hpp"

#include <cstdint>

#include "astro/calendar.hpp"
#include "astro/constants.hpp"

namespace sgp4ephem::detail {

namespace {

// ReadCalendarInstant
// Returned: the Julian date of "y m d h m s" typed on the console.
long double ReadCalendarInstant(ConsoleInput& console) {
  const std::int16_t year = ReadInteger16(console, "year");
  const std::int16_t month = ReadInteger16(console, "month");
  const std::int16_t day = ReadInteger16(console, "day");
  const std::int16_t hour = ReadInteger16(console, "hour");
  const std::int16_t minute = ReadInteger16(console, "minute");
  const long double seconds = ReadReal(console, "seconds");
  // Anything typed after the seconds is dropped, so the next prompt reads from a fresh line.
  DiscardRestOfLine(console);
  long double julian_date = 0.0L;
  JulianDate(year, month, day, hour, minute, seconds, julian_date);
  return julian_date;
}

// DayOfYearInstant: a year and a day of the year as typed.
struct DayOfYearInstant {
  std::int16_t year;
  long double day_of_year;
};

DayOfYearInstant ReadDayOfYearInstant(ConsoleInput& console) {
  DayOfYearInstant instant;
  instant.year = ReadInteger16(console, "year");
  instant.day_of_year = ReadReal(console, "day of the year");
  DiscardRestOfLine(console);
  return instant;
}

long double JulianDateOfDayOfYear(const DayOfYearInstant& instant) {
  std::int16_t month = 0, day = 0, hour = 0, minute = 0;
  long double seconds = 0.0L;
  // DayOfYearToDate splits the possibly fractional day into calendar fields because JulianDate
  // takes only calendar fields.
  DayOfYearToDate(instant.year, instant.day_of_year, month, day, hour, minute, seconds);
  long double julian_date = 0.0L;
  JulianDate(instant.year, month, day, hour, minute, seconds, julian_date);
  return julian_date;
}

long double AskStep(ConsoleInput& console) {
  Prompt(console, "input time step in minutes ");
  const long double step = ReadReal(console, "time step");
  DiscardRestOfLine(console);
  return step;
}

}  // namespace

void AskRunWindow(ConsoleInput& console, char time_input, long double epoch_julian_date,
                  long double& window_start, long double& window_stop, long double& window_step) {
  switch (time_input) {
    case 'e': {
      Prompt(console, "input start y m d h m s ");
      const long double start_jd = ReadCalendarInstant(console);
      Prompt(console, "input stop  y m d h m s ");
      const long double stop_jd = ReadCalendarInstant(console);
      // The window is in minutes relative to the epoch. For example, a start 0.5 day after the
      // epoch gives 0.5 × kMinutesPerDay, and an instant before the epoch gives a negative value.
      window_start = (start_jd - epoch_julian_date) * kMinutesPerDay;
      window_stop = (stop_jd - epoch_julian_date) * kMinutesPerDay;
      // The step is asked for only after both instants, at its own prompt, and is taken as minutes
      // with no conversion.
      window_step = AskStep(console);
      return;
    }
    case 'd': {
      Prompt(console, "input start y dayofyr ");
      const DayOfYearInstant start = ReadDayOfYearInstant(console);
      Prompt(console, "input stop  y dayofyr ");
      const DayOfYearInstant stop = ReadDayOfYearInstant(console);
      const long double start_jd = JulianDateOfDayOfYear(start);
      const long double stop_jd = JulianDateOfDayOfYear(stop);
      window_start = (start_jd - epoch_julian_date) * kMinutesPerDay;
      window_stop = (stop_jd - epoch_julian_date) * kMinutesPerDay;
      window_step = AskStep(console);
      return;
    }
    case 'm':
      Prompt(console, "input start stop and delta min from epoch ");
      // In 'm' mode one prompt reads start, stop and step from the same line, already in minutes
      // from the epoch, so no epoch conversion is done.
      window_start = ReadReal(console, "window start");
      window_stop = ReadReal(console, "window stop");
      window_step = ReadReal(console, "time step");
      DiscardRestOfLine(console);
      return;
    default: return;  // no dialogue: the window stays as it was
  }
}

void SetCatalogueWindow(long double& window_start, long double& window_stop,
                        long double& window_step) {
  // The console and the time-input letter play no part here; all three values are replaced every
  // time.
  window_start = kCatalogueStart;
  window_stop = kCatalogueStop;
  window_step = kCatalogueStep;
}

}  // namespace sgp4ephem::detail
