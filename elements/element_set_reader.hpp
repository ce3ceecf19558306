// From an element set's values to a satellite record ready to propagate:
// the record's element fields, then the propagator's initialisation from
// them.
#pragma once

#include <string_view>

#include "elements/element_fields.hpp"
#include "propagation/gravity.hpp"
#include "propagation/satellite_record.hpp"

namespace sgp4ephem::detail {

// StartPropagator
// Given:    model; obsmode; rec with its element fields and epoch Julian
//           date set (FieldsToRecord, ElementValuesToRecord).
// Returned: rec initialised for propagation (InitPropagator), its epoch
//           counted in days from 1949 December 31, 0 h.
void StartPropagator(GravityModel model, char obsmode, SatelliteRecord& rec);

// ReadElementSet
// Given:    model; obsmode; line1, line2 (the first 69 characters of each
//           line); rec.
// Returned: rec's element fields and epoch from the lines, and rec
//           initialised for propagation.
// Notes:    no console echo and no run window (the program's start of a
//           satellite is driver/satellite_start.hpp); the model's console
//           lines go to the console sink.
void ReadElementSet(GravityModel model, char obsmode, std::string_view line1,
                    std::string_view line2, SatelliteRecord& rec);

}  // namespace sgp4ephem::detail
