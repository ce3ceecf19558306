// One element set's mean elements in the units the two-line form states
// them, and the arithmetic that turns them into the satellite record's
// element fields.
//
// Every element set, whatever its source (two lines, an OMM record, plain
// numbers), reaches the record through ElementValuesToRecord, so that the
// same values give the same record to the last bit.
#pragma once

#include <cstdint>

#include "elements/element_fields.hpp"
#include "propagation/satellite_record.hpp"

namespace sgp4ephem::detail {

struct ElementValues {
  std::int32_t satellite_number = 0;
  long double epoch_julian_date = 0.0L;  // days, UTC
  long double mean_motion_dot = 0.0L;    // rev/day^2, the first derivative over 2
  long double mean_motion_ddot = 0.0L;   // rev/day^3, the second derivative over 6
  long double drag_term = 0.0L;          // B*, per Earth radius
  long double eccentricity = 0.0L;
  long double inclination_deg = 0.0L;
  long double ascending_node_deg = 0.0L;
  long double argument_of_perigee_deg = 0.0L;
  long double mean_anomaly_deg = 0.0L;
  long double revs_per_day = 0.0L;  // mean motion (Kozai)
};

// ElementValuesOf
// Given:    fields, one set's values in the form the two-line fields hold
//           them (mantissas and powers of ten, eccentricity digits, epoch
//           year and day of the year).
// Returned: the mean elements: the second derivative and B* as mantissa /
//           10^5 x 10^power, the eccentricity as digits / 10^7, the epoch
//           as a Julian date (DayOfYearToDate, then JulianDate).
ElementValues ElementValuesOf(const ElementFields& fields);

// ElementValuesToRecord
// Given:    minutes_per_unit of the constant set; elements.
// Returned: rec's satellite number, element fields in rad, rad/min and
//           Earth radii, drag term, perigee and apogee altitudes and epoch
//           Julian date. Nothing else of rec is touched.
// Notes:    Power writes a console line for an impossible argument (a
//           mean motion below 0).
void ElementValuesToRecord(long double minutes_per_unit, const ElementValues& elements,
                           SatelliteRecord& rec);

}  // namespace sgp4ephem::detail
