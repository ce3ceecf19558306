// sgp4ephem: the SGP4/SDP4 model in 80-bit extended precision, as a library.
//
//   ReadTwoLineElementSet   two lines -> ElementSet, or a ReadError
//   Satellite               an ElementSet initialised for a Gravity and a Mode
//   Satellite::Propagate    minutes since epoch (or a Julian date) -> State
//   ElementsOf, CalendarOf  classical elements and date of a state
//   SatelliteLine, EpochLine, StepLine   the program's ephemeris text
//   TemeToEarthFixed, GeodeticOf, LookAnglesOf, SunAt, FindPasses
//                           where it is in an observer's sky (observer.hpp)
//
// No global state: a Satellite belongs to one thread at a time, everything
// else is a value or a pure function. Console lines of the model: see
// console.hpp.
#pragma once

#include "sgp4ephem/astro.hpp"
#include "sgp4ephem/console.hpp"
#include "sgp4ephem/element_set.hpp"
#include "sgp4ephem/ephemeris_text.hpp"
#include "sgp4ephem/observer.hpp"
#include "sgp4ephem/satellite.hpp"
#include "sgp4ephem/types.hpp"
#include "sgp4ephem/version.hpp"
