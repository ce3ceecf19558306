/*
 * Starts one satellite from its element set: writes its catalogue number to the console, fills the
 * record's element fields, settles the run window and initialises the propagator, in that order,
 * since the window is asked with the record's epoch and the propagator needs the elements in
 * place. ReadElementSet only turns the two lines into fields for StartElementSet.
 */
#include "elements/element_set_reader.hpp"

#include "elements/run_window.hpp"
#include "propagation/propagator.hpp"
#include "text/console.hpp"
#include "text/number_format.hpp"

namespace sgp4ephem::detail {

void StartElementSet(GravityModel model, char obsmode, long double& window_start,
                     long double& window_stop, long double& window_step,
                     const ElementFields& fields, char run_type, char time_input,
                     SatelliteRecord& rec, ConsoleInput& console) {
  const long double minutes_per_unit = MinutesPerUnit(model);
  ConsoleWriteLine(FormatInteger(fields.satellite_number, 6));
  FieldsToRecord(minutes_per_unit, fields, rec);

  if (run_type != 'v' && run_type != 'c') {
    AskRunWindow(console, time_input, rec.epoch_julian_date, window_start, window_stop,
                 window_step);
  }
  if (run_type == 'c' || run_type == 'C') {
    SetCatalogueWindow(window_start, window_stop, window_step);
  }

  // The propagator counts the epoch in days from kJulianDate1950, taken off the Julian date that
  // FieldsToRecord set.
  InitPropagator(model, obsmode, rec.epoch_julian_date - kJulianDate1950, rec);
}

void ReadElementSet(GravityModel model, char obsmode, long double& window_start,
                    long double& window_stop, long double& window_step, std::string_view line1,
                    std::string_view line2, char run_type, char time_input, SatelliteRecord& rec,
                    ConsoleInput& console) {
  StartElementSet(model, obsmode, window_start, window_stop, window_step,
                  TwoLineFields(line1, line2), run_type, time_input, rec, console);
}

}  // namespace sgp4ephem::detail
