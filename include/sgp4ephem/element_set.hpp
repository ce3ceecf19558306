// Element sets: reading one from its two lines, with an error that says
// which field could not be read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sgp4ephem/export.hpp"

namespace sgp4ephem {

// One element set as read: the values as the lines state them (angles in
// degrees, mean motion in revolutions per day), for display, and the lines
// themselves. A Satellite is initialised from line1 and line2, exactly as
// the program reads them; the values are copies for the caller.
struct ElementSet {
  std::int32_t catalogue_number = 0;
  int epoch_year = 0;                     // four digits (two-digit years below 57 are 20xx)
  long double epoch_day = 0.0L;           // day of the year, 1.0 = 1 January 0 h UT
  long double epoch_julian_date = 0.0L;   // days
  long double mean_motion_dot = 0.0L;     // first derivative / 2, rev/day^2
  long double mean_motion_ddot = 0.0L;    // second derivative / 6, rev/day^3
  long double drag_term = 0.0L;           // B*, per Earth radius
  long double inclination = 0.0L;         // degrees
  long double ascending_node = 0.0L;      // degrees
  long double eccentricity = 0.0L;
  long double argument_of_perigee = 0.0L; // degrees
  long double mean_anomaly = 0.0L;        // degrees
  long double mean_motion = 0.0L;         // revolutions per day (Kozai)

  // The first 69 columns of each line, as the reader takes them.
  std::string line1;
  std::string line2;
};

// Why an element set could not be read.
struct ReadError {
  int line = 0;          // 1 or 2
  int first_column = 0;  // columns of the field, from 1
  int last_column = 0;
  std::string field;     // its name, e.g. "eccentricity"
  std::string text;      // the characters found there
  std::string message;   // one line: what is wrong, where, and what was found
};

// The result of reading: an element set, or the first error found.
struct ReadResult {
  std::optional<ElementSet> element_set;
  ReadError error;  // meaningful when element_set is empty

  explicit operator bool() const { return element_set.has_value(); }
};

// ReadTwoLineElementSet
// Given:    line1, line2: the two lines of a set (a trailing CR or LF is
//           ignored; columns after 69, such as a verification window, too).
// Returned: the element set, or an error for the first line that does not
//           begin with its line number ('1', '2') or the first field that is
//           empty or not a decimal number in its entirety (leading blanks
//           are allowed, a trailing blank or any stray character is not).
// Notes:    the fields read are those the propagator uses: catalogue number,
//           epoch, the derivatives of the mean motion, B*, and the six mean
//           elements. Checksums, the classification, the international
//           designator and the element-set number are not checked. A set the
//           model cannot follow (a mean motion of zero, e >= 1) is read; its
//           propagation reports the error.
SGP4EPHEM_API ReadResult ReadTwoLineElementSet(std::string_view line1, std::string_view line2);

}  // namespace sgp4ephem
