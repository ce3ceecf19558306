// sgp4ephem: the SGP4/SDP4 model in 80-bit extended precision, as a library.
//
//   ReadTwoLineElementSet, ReadOmmElementSet    text -> ElementSet, or a ReadError
//   ElementSetFromNumbers, ElementSetFromText   plain values -> ElementSet
//   ReadElementFile, ReadElementText   a whole file (two-line, three-line,
//                           OMM JSON/XML/CSV/KVN) -> its sets and reports
//   Satellite               an ElementSet initialised for a Gravity and a Mode;
//                           status() says whether that worked
//   Satellite::Propagate    minutes since epoch (or a Julian date) -> State
//   PropagateBatch          many satellites x many times, across threads
//   ElementsOf, CalendarOf  classical elements and date of a state
//   SatelliteLine, EpochLine, StepLine   the program's ephemeris text
//   TemeToEarthFixed, GeodeticOf, LookAnglesOf, SunAt, FindPasses
//                           where it is in an observer's sky (observer.hpp)
//   Version                 the library linked
//
// No global state: a Satellite belongs to one thread at a time, everything
// else is a value or a pure function. Nothing is written to the console
// unless asked: see console.hpp.
#pragma once

#include "sgp4ephem/astro.hpp"
#include "sgp4ephem/batch.hpp"
#include "sgp4ephem/console.hpp"
#include "sgp4ephem/element_file.hpp"
#include "sgp4ephem/element_set.hpp"
#include "sgp4ephem/ephemeris_text.hpp"
#include "sgp4ephem/observer.hpp"
#include "sgp4ephem/satellite.hpp"
#include "sgp4ephem/types.hpp"
#include "sgp4ephem/version.hpp"
