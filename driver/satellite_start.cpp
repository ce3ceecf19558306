/*
 * Sets up one satellite of a run in a fixed order: echo its number, fill the record from its
 * fields, settle the run window, then initialise the propagator on the finished record.
 */
#include "driver/satellite_start.hpp"

#include "driver/run_type.hpp"
#include "driver/run_window.hpp"
#include "elements/element_set_reader.hpp"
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

  const RunTypeRules rules = RulesOfRunType(run_type);
  if (rules.asks_window) {
    // The dialogue is given rec.epoch_julian_date, which FieldsToRecord sets above, so the record
    // must be filled before any window is asked for.
    AskRunWindow(console, time_input, rec.epoch_julian_date, window_start, window_stop,
                 window_step);
  }
  if (rules.catalogue_window) SetCatalogueWindow(window_start, window_stop, window_step);

  StartPropagator(model, obsmode, rec);
}

}  // namespace sgp4ephem::detail
