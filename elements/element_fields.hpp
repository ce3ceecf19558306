// One element set's values as the two-line form states them, and the
// arithmetic that turns them into the satellite record's element fields.
//
// Both the two-line reader and the OMM readers fill ElementFields; the
// record then follows through one and the same sequence of operations, so
// that the same digits give the same record to the last bit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "propagation/gravity.hpp"
#include "propagation/satellite_record.hpp"

namespace sgp4ephem::detail {

// Element-set lines are read to this many columns.
constexpr std::size_t kElementLineLength = 69;

// Where a two-line field stands, and what it holds.
struct TwoLineField {
  int line;                  // 1 or 2
  std::size_t first_column;  // from 1
  std::size_t length;        // characters
  bool integer;              // an integer field, else a decimal real
  const char* name;          // how reports name it
};

// The fields the reader uses, the one table of their columns.
constexpr TwoLineField kCatalogueNumberField{1, 2, 6, true, "catalogue number"};
constexpr TwoLineField kEpochYearField{1, 19, 2, true, "epoch year"};
constexpr TwoLineField kEpochDayField{1, 21, 12, false, "epoch day"};
constexpr TwoLineField kMeanMotionDotField{1, 34, 10, false, "first derivative of the mean motion"};
constexpr TwoLineField kDdotMantissaField{1, 45, 6, false,
                                          "second derivative of the mean motion (mantissa)"};
constexpr TwoLineField kDdotExponentField{1, 51, 2, true,
                                          "second derivative of the mean motion (exponent)"};
constexpr TwoLineField kBstarMantissaField{1, 54, 6, false, "B* drag term (mantissa)"};
constexpr TwoLineField kBstarExponentField{1, 60, 2, true, "B* drag term (exponent)"};
constexpr TwoLineField kInclinationField{2, 9, 8, false, "inclination"};
constexpr TwoLineField kAscendingNodeField{2, 18, 8, false,
                                           "right ascension of the ascending node"};
constexpr TwoLineField kEccentricityField{2, 27, 7, false, "eccentricity"};
constexpr TwoLineField kArgumentOfPerigeeField{2, 35, 8, false, "argument of perigee"};
constexpr TwoLineField kMeanAnomalyField{2, 44, 8, false, "mean anomaly"};
constexpr TwoLineField kMeanMotionField{2, 53, 11, false, "mean motion"};

// The fields in the order a check of a set goes through them: line 1 left
// to right, then line 2.
constexpr std::array<TwoLineField, 14> kTwoLineFields{{
    kCatalogueNumberField,
    kEpochYearField,
    kEpochDayField,
    kMeanMotionDotField,
    kDdotMantissaField,
    kDdotExponentField,
    kBstarMantissaField,
    kBstarExponentField,
    kInclinationField,
    kAscendingNodeField,
    kEccentricityField,
    kArgumentOfPerigeeField,
    kMeanAnomalyField,
    kMeanMotionField,
}};

struct ElementFields {
  std::int32_t satellite_number = 0;
  std::uint8_t epoch_year = 0;         // the low 8 bits of the two-digit year
  std::int16_t full_year = 0;          // the calendar year of the epoch
  long double epoch_day = 0.0L;        // day of the year with its fraction (1.0 = Jan 1, 0 h)
  long double mean_motion_dot = 0.0L;  // rev/day^2
  long double ddot_mantissa = 0.0L;    // the five-digit mantissa (decimal point after it)
  long double ddot_exponent = 0.0L;    // its power of ten, after the mantissa over 100000
  long double bstar_mantissa = 0.0L;   // likewise for B* (per Earth radius)
  long double bstar_exponent = 0.0L;
  long double revs_per_day = 0.0L;         // mean motion, rev/day
  long double eccentricity_digits = 0.0L;  // eccentricity times 10^7
  long double inclination_deg = 0.0L;
  long double ascending_node_deg = 0.0L;
  long double argument_of_perigee_deg = 0.0L;
  long double mean_anomaly_deg = 0.0L;
};

// RealField / IntegerField
// Given:    line; first_column (from 1); length.
// Returned: the number in the field: the characters from first_column on, at
//           most length of them (fewer when the line is shorter), leading
//           blanks skipped, the rest a number in its entirety. A field that
//           is empty or malformed (a trailing blank or stray character
//           included) reads as 0.
long double RealField(std::string_view line, std::size_t first_column, std::size_t length);
std::int64_t IntegerField(std::string_view line, std::size_t first_column, std::size_t length);
long double RealField(std::string_view line, const TwoLineField& field);
std::int64_t IntegerField(std::string_view line, const TwoLineField& field);

// CatalogueNumberField
// Given:    line1, a first line.
// Returned: the catalogue number of columns 2-7: as IntegerField reads it,
//           or, when columns 3-7 hold a capital letter other than I and O
//           followed by four digits (the alpha-5 form, column 2 blank),
//           the letter's value (A = 10 ... H = 17, J = 18 ... N = 22,
//           P = 23 ... Z = 33) times 10000 plus the digits: A0000 = 100000,
//           Z9999 = 339999.
std::int32_t CatalogueNumberField(std::string_view line1);

// TwoLineFields
// Given:    line1, line2 (the first 69 characters of each line).
// Returned: the values of their fields; malformed fields read as 0.
ElementFields TwoLineFields(std::string_view line1, std::string_view line2);

// MinutesPerUnit
// Given:    model.
// Returned: the constant set's minutes_per_unit (GetGravityConstants).
long double MinutesPerUnit(GravityModel model);

// FieldsToRecord
// Given:    minutes_per_unit of the constant set; fields.
// Returned: rec's satellite number, element fields in rad, rad/min and Earth
//           radii, drag terms, perigee and apogee altitudes, epoch year and
//           day and epoch Julian date. Nothing else of rec is touched.
// Notes:    ElementValuesToRecord of ElementValuesOf(fields)
//           (elements/element_values.hpp); Power writes a console line for an
//           impossible argument.
void FieldsToRecord(long double minutes_per_unit, const ElementFields& fields,
                    SatelliteRecord& rec);

// TwoLineToRecord
// Given:    model; line1, line2 (the first 69 characters of each line).
// Returned: rec's element fields and epoch, as FieldsToRecord gives them.
// Notes:    no console echo, no run window, no propagator initialisation:
//           for callers that want a record from two lines and nothing else.
void TwoLineToRecord(GravityModel model, std::string_view line1, std::string_view line2,
                     SatelliteRecord& rec);

}  // namespace sgp4ephem::detail
