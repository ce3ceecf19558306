// One Orbit Mean-Elements Message (OMM) element set: the texts of its
// keywords, and their conversion into the two-line values.
//
// Every value is taken from its decimal text, never through a double, and
// brought to the form of the two-line field it stands for (the eccentricity
// as digits over 10^7, B* and the second derivative as a five-digit mantissa
// and a power of ten, the epoch as a day of the year), so that FieldsToRecord
// gives the two-line set's record when the digits are the same.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "elements/element_fields.hpp"
#include "propagation/gravity.hpp"
#include "propagation/satellite_record.hpp"

namespace sgp4ephem::detail {

enum class OmmKeyword : std::size_t {
  kNoradCatId,
  kEpoch,
  kMeanMotion,
  kEccentricity,
  kInclination,
  kRaOfAscNode,
  kArgOfPericenter,
  kMeanAnomaly,
  kBstar,
  kMeanMotionDot,
  kMeanMotionDdot,
  kMeanElementTheory,
  kEphemerisType,
  kCount
};

// The texts of the keywords one set gives; a keyword absent (or null in
// JSON, or an empty CSV field) has no text.
struct OmmText {
  std::array<std::optional<std::string_view>, static_cast<std::size_t>(OmmKeyword::kCount)> values;
  // Which keywords the set has given so far (a JSON null included).
  std::array<bool, static_cast<std::size_t>(OmmKeyword::kCount)> given{};
  // The first keyword the set gives a second time, if any: the set cannot
  // say which of its values it means.
  std::optional<OmmKeyword> repeated;
  // OBJECT_NAME, the satellite's name, if given: it names the set and
  // changes none of its values.
  std::optional<std::string_view> object_name;
};

// Why a set's keywords do not make an element set.
struct OmmFieldError {
  std::string keyword;  // the keyword at fault, e.g. "BSTAR"
  std::string message;  // what is wrong with it: "is missing", "\"x\" is not a number" ...
  std::optional<std::int32_t> catalogue_number;  // the set's, when read before the fault
};

// OmmKeywordFor
// Given:    name, a keyword as the file writes it (e.g. "MEAN_MOTION").
// Returned: the keyword read, or nothing for any other name (ignored).
std::optional<OmmKeyword> OmmKeywordFor(std::string_view name);

// SetOmmValue
// Given:    text; name, a keyword; value, its text (leading and trailing
//           blanks are dropped).
// Returned: text with the value stored when name is a keyword read; a
//           keyword given before is noted in text.repeated.
void SetOmmValue(OmmText& text, std::string_view name, std::string_view value);

// ClearOmmValue
// Returned: text without a value for name (a JSON null: absent, though
//           given, as SetOmmValue counts it).
void ClearOmmValue(OmmText& text, std::string_view name);

// OmmFields
// Given:    text, one set's keyword texts.
// Returned: nothing when the set converts, fields then holding its values;
//           otherwise why the set is skipped, naming the keyword: a keyword
//           given twice, a required keyword missing, a value that is not a
//           number (or not a date, or not a catalogue number), a
//           MEAN_ELEMENT_THEORY other than SGP4 or SGP/SGP4, an
//           EPHEMERIS_TYPE other than 0.
std::optional<OmmFieldError> OmmFields(const OmmText& text, ElementFields& fields);

// OmmSetReport
// Given:    error, why a set is skipped; position, the set's place in its
//           file (from 1).
// Returned: the one-line report "OMM set N[ (catalogue number C)]: KEYWORD
//           message, set skipped".
std::string OmmSetReport(const OmmFieldError& error, std::size_t position);

// OmmToRecord
// Given:    model; text, one set's keyword texts.
// Returned: true with rec's element fields and epoch set (as FieldsToRecord
//           gives them); false with problem set when the set is skipped.
// Notes:    no console echo, no run window, no propagator initialisation.
bool OmmToRecord(GravityModel model, const OmmText& text, SatelliteRecord& rec,
                 std::string& problem);

// OmmEpochDay
// Given:    epoch, "YYYY-MM-DDThh:mm:ss" or "YYYY-DDDThh:mm:ss", with any
//           number of decimals of the seconds and an optional trailing Z.
// Returned: true with year and day (the day of the year with its fraction,
//           1.0 being 1 January at 0 h) when the text is such a date.
// Notes:    the day is formed from the exact decimal quotient of the
//           seconds by 86400, so a time of day to the microsecond that
//           comes from an 8-decimal day fraction gives back those digits.
bool OmmEpochDay(std::string_view epoch, std::int16_t& year, long double& day);

}  // namespace sgp4ephem::detail
