// Element sets: reading one from its two lines or from one OMM record's
// keywords, with an error that says which field could not be read.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "sgp4ephem/export.hpp"

namespace sgp4ephem {

// The values a Satellite is initialised from, in the form the two-line
// fields state them, exactly as read: a set from two lines and one from an
// OMM record with the same digits hold the same values to the last bit.
struct SourceFields {
  std::int32_t catalogue_number = 0;
  int two_digit_year = 0;              // 0-99
  int epoch_year = 0;                  // four digits
  long double epoch_day = 0.0L;        // day of the year, 1.0 = 1 January 0 h UT
  long double mean_motion_dot = 0.0L;  // rev/day^2
  long double ddot_mantissa = 0.0L;    // five digits, decimal point before them
  long double ddot_exponent = 0.0L;    // power of ten applied after
  long double bstar_mantissa = 0.0L;   // likewise for B* (per Earth radius)
  long double bstar_exponent = 0.0L;
  long double eccentricity_digits = 0.0L;  // eccentricity times 10^7
  long double inclination = 0.0L;          // degrees
  long double ascending_node = 0.0L;       // degrees
  long double argument_of_perigee = 0.0L;  // degrees
  long double mean_anomaly = 0.0L;         // degrees
  long double mean_motion = 0.0L;          // revolutions per day
};

// One element set as read: the values as the lines state them (angles in
// degrees, mean motion in revolutions per day), for display, the lines
// themselves, and the source fields. A Satellite is initialised from
// source, exactly as the program initialises a set of its file; the other
// values are copies for the caller.
struct ElementSet {
  std::int32_t catalogue_number = 0;
  int epoch_year = 0;                    // four digits (two-digit years below 57 are 20xx)
  long double epoch_day = 0.0L;          // day of the year, 1.0 = 1 January 0 h UT
  long double epoch_julian_date = 0.0L;  // days
  long double mean_motion_dot = 0.0L;    // first derivative / 2, rev/day^2
  long double mean_motion_ddot = 0.0L;   // second derivative / 6, rev/day^3
  long double drag_term = 0.0L;          // B*, per Earth radius
  long double inclination = 0.0L;        // degrees
  long double ascending_node = 0.0L;     // degrees
  long double eccentricity = 0.0L;
  long double argument_of_perigee = 0.0L;  // degrees
  long double mean_anomaly = 0.0L;         // degrees
  long double mean_motion = 0.0L;          // revolutions per day (Kozai)

  // The first 69 columns of each line, as the reader takes them (empty for
  // a set read from an OMM record).
  std::string line1;
  std::string line2;

  SourceFields source;
};

// Why an element set could not be read.
struct ReadError {
  int line = 0;          // 1 or 2 (0 for an OMM record)
  int first_column = 0;  // columns of the field, from 1 (0 for an OMM record)
  int last_column = 0;
  std::string field;    // its name, e.g. "eccentricity" (an OMM keyword, e.g. "BSTAR")
  std::string text;     // the characters found there
  std::string message;  // one line: what is wrong, where, and what was found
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
// Notes:    the fields read are those the propagator uses: catalogue number
//           (six digits, or the alpha-5 form in columns 3-7: A0000 = 100000
//           ... Z9999 = 339999, letters I and O not used), epoch, the derivatives of the mean
//           motion, B*, and the six mean elements. Checksums, the classification, the international
//           designator and the element-set number are not checked. A set the
//           model cannot follow (a mean motion of zero, e >= 1) is read; its
//           propagation reports the error.
SGP4EPHEM_API ReadResult ReadTwoLineElementSet(std::string_view line1, std::string_view line2);

// ReadOmmElementSet
// Given:    keywords, one Orbit Mean-Elements Message (OMM) record as its
//           keywords' names (as the message writes them, e.g.
//           "MEAN_MOTION") and value texts, as any of the OMM forms (KVN,
//           XML, JSON, CSV) gives them. Leading and trailing blanks and a
//           trailing unit in brackets ("12.5 [rev/day]") are dropped.
// Returned: the element set, or an error naming the keyword: NORAD_CAT_ID,
//           EPOCH ("YYYY-MM-DDThh:mm:ss[.s...][Z]" or day-of-year form),
//           MEAN_MOTION, ECCENTRICITY, INCLINATION, RA_OF_ASC_NODE,
//           ARG_OF_PERICENTER, MEAN_ANOMALY, BSTAR, MEAN_MOTION_DOT and
//           MEAN_MOTION_DDOT missing or not a number (a date, a catalogue
//           number); MEAN_ELEMENT_THEORY other than SGP4 or SGP/SGP4 (it may
//           be absent); EPHEMERIS_TYPE other than 0 (it may be absent).
//           line, first_column and last_column of the error are 0.
// Notes:    other keywords are ignored. Values are taken from their decimal
//           text, so a record with the digits of a two-line set gives that
//           set's satellite to the last bit. line1 and line2 stay empty.
SGP4EPHEM_API ReadResult ReadOmmElementSet(const std::map<std::string, std::string>& keywords);

}  // namespace sgp4ephem
