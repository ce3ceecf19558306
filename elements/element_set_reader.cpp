#include "elements/element_set_reader.hpp"

#include "propagation/propagator.hpp"

namespace sgp4ephem::detail {

void StartPropagator(GravityModel model, char obsmode, SatelliteRecord& rec) {
  InitPropagator(model, obsmode, rec.epoch_julian_date - kJulianDate1950, rec);
}

void ReadElementSet(GravityModel model, char obsmode, std::string_view line1,
                    std::string_view line2, SatelliteRecord& rec) {
  FieldsToRecord(MinutesPerUnit(model), TwoLineFields(line1, line2), rec);
  StartPropagator(model, obsmode, rec);
}

}  // namespace sgp4ephem::detail
