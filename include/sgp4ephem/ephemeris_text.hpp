// The exact text of the program's ephemeris lines, each ended by CR LF, so
// that a program can write the same file.
#pragma once

#include <cstdint>
#include <string>

#include "sgp4ephem/astro.hpp"
#include "sgp4ephem/export.hpp"
#include "sgp4ephem/types.hpp"

namespace sgp4ephem {

// SatelliteLine
// Given:    catalogue_number.
// Returned: the number in width 6, then " xx" and CR LF.
SGP4EPHEM_API std::string SatelliteLine(std::int32_t catalogue_number);

// EpochLine
// Given:    state, normally the one at 0 minutes.
// Returned: minutes and position in width 17 with 8 decimals, velocity in
//           widths 14, 15, 15 with 9 decimals, then CR LF.
SGP4EPHEM_API std::string EpochLine(const State& state);

// StepLine
// Given:    state; elements and calendar, or gravity to work them out as
//           the program does (ElementsOf the state, and the calendar of its
//           Julian date as the program shows it: as CalendarOf, but with
//           the carry of the seconds stopped at the day).
// Returned: the epoch line's fields, then semi-major axis, eccentricity,
//           the five angles, the date and time, and CR LF.
SGP4EPHEM_API std::string StepLine(const State& state, const ClassicalElements& elements,
                                   const CalendarTime& calendar);
SGP4EPHEM_API std::string StepLine(const State& state, Gravity gravity);

}  // namespace sgp4ephem
