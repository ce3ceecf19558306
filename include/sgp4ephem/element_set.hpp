// Element sets: read from two lines or from one OMM record's keywords, or
// made from plain numbers or from their decimal text, with an error that
// says which field could not be taken.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "sgp4ephem/astro.hpp"
#include "sgp4ephem/export.hpp"

namespace sgp4ephem {

// The orbit at the epoch, as the model takes it: the mean elements in the
// units a two-line set states them. The two derivatives of the mean motion
// are carried into the model's record as a two-line set's are, but the
// SGP4/SDP4 equations do not use them: they move no position.
struct MeanElements {
  long double mean_motion_dot = 0.0L;      // rev/day^2: the first derivative / 2
  long double mean_motion_ddot = 0.0L;     // rev/day^3: the second derivative / 6
  long double drag_term = 0.0L;            // B*, per Earth radius
  long double inclination = 0.0L;          // degrees
  long double ascending_node = 0.0L;       // degrees (right ascension)
  long double eccentricity = 0.0L;         //
  long double argument_of_perigee = 0.0L;  // degrees
  long double mean_anomaly = 0.0L;         // degrees
  long double mean_motion = 0.0L;          // revolutions per day (Kozai)
};

// An element set: everything a Satellite is made from, and nothing else.
struct ElementSet {
  std::int32_t catalogue_number = 0;     // shown in the satellite line
  long double epoch_julian_date = 0.0L;  // days, UTC
  MeanElements elements;
};

// Why an element set could not be read or made.
struct ReadError {
  int line = 0;          // 1 or 2 (0 for a set not read from two lines)
  int first_column = 0;  // columns of the field, from 1 (0 likewise)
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
//           begin with its line number ('1', '2'); the first field that is
//           empty or not a decimal number in its entirety (leading blanks
//           are allowed, a trailing blank or any stray character is not);
//           an epoch day below 1 or beyond its year (1 + 365 days, 366 in a
//           leap year); a second line whose catalogue number (columns 3-7)
//           is not the first line's.
// Notes:    the fields read are those the propagator uses: catalogue number
//           (six digits, or the alpha-5 form in columns 3-7: A0000 = 100000
//           ... Z9999 = 339999, letters I and O not used), epoch, the
//           derivatives of the mean motion, B*, and the six mean elements.
//           Checksums, the classification, the international designator and
//           the element-set number are not checked. A set the model cannot
//           follow (a mean motion of zero, e >= 1) is read; the Satellite
//           made from it says so.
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
//           set's satellite to the last bit.
SGP4EPHEM_API ReadResult ReadOmmElementSet(const std::map<std::string, std::string>& keywords);

// ElementSetFromNumbers
// Given:    catalogue_number; the epoch as a Julian date (days, UTC) or as
//           a UTC calendar date and time; elements.
// Returned: the element set holding exactly these values, or an error
//           naming the first value that is NaN or infinite (field
//           "epoch_julian_date", "inclination", ...) or the calendar date
//           that JulianDate refuses (field "epoch").
// Notes:    a binary number may not hold a two-line set's digits: the
//           eccentricity 0.0024457 as a double is not the 80-bit value of
//           24457 / 10^7 the two-line set gives, nor is 0.58848e-3 as a
//           double its B*, 58848 / 10^5 x 10^-3. Such a set's satellite
//           differs from the two-line set's in the last digits of its
//           positions. To follow a two-line (or OMM) set to the last bit,
//           give its digits to ElementSetFromText.
SGP4EPHEM_API ReadResult ElementSetFromNumbers(std::int32_t catalogue_number,
                                               long double epoch_julian_date,
                                               const MeanElements& elements);
SGP4EPHEM_API ReadResult ElementSetFromNumbers(std::int32_t catalogue_number,
                                               const CalendarTime& epoch,
                                               const MeanElements& elements);

// An element set as decimal text, in the units of MeanElements.
struct ElementSetText {
  std::string catalogue_number;  // up to nine digits
  std::string epoch;             // UTC: "YYYY-MM-DDThh:mm:ss[.s...][Z]" or "YYYY-DDDThh:mm:ss..."
  std::string mean_motion_dot;
  std::string mean_motion_ddot;
  std::string drag_term;
  std::string inclination;
  std::string ascending_node;
  std::string eccentricity;
  std::string argument_of_perigee;
  std::string mean_anomaly;
  std::string mean_motion;
};

// ElementSetFromText
// Given:    text, every value as decimal text (leading and trailing blanks
//           are dropped; "0.0024457", "2.4457e-3", "-1.1606E-5" ...).
// Returned: the element set, or an error naming the first field (as
//           ElementSetText calls it) that is missing, not a number, not a
//           date or not a catalogue number.
// Notes:    each value is taken from its digits the way the two-line set
//           that prints those digits would give it (the eccentricity as
//           digits / 10^7, B* and the second derivative as a five-digit
//           mantissa and a power of ten, the epoch as the day of the year),
//           never through a double: the digits of a two-line set give its
//           satellite to the last bit.
SGP4EPHEM_API ReadResult ElementSetFromText(const ElementSetText& text);

}  // namespace sgp4ephem
