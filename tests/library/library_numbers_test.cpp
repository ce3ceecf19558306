// Element sets made from plain numbers and from decimal text: every field
// of an element set is what its satellite uses, and the digits of a
// two-line set, given as text, make that set to the last bit.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sgp4ephem/sgp4ephem.hpp"
#include "tests/library/library_test_support.hpp"

namespace {

using sgp4ephem::testing::Lines;
using sgp4ephem::testing::ReadFile;

// The same set as in the checks tests: catalogue number 900, epoch 2026, day 78.25058051.
const char kLine1[] = "1 00900U 64063C   26078.25058051  .00000586  00000+0  58848-3 0  9991";
const char kLine2[] = "2 00900  90.2170  69.6682 0024457 200.0471 222.5878 13.76510242 59057";

// EXPECT rather than ASSERT, because the helper returns a value. If the set is refused, a default
// ElementSet is returned, and the caller's comparisons fail on it.
sgp4ephem::ElementSet TwoLineSet(const std::string& line1, const std::string& line2) {
  const sgp4ephem::ReadResult read = sgp4ephem::ReadTwoLineElementSet(line1, line2);
  EXPECT_TRUE(read) << read.error.message;
  return read ? *read.element_set : sgp4ephem::ElementSet{};
}

// The step lines of a set over a catalogue window, one every 6 hours.
std::string Ephemeris(const sgp4ephem::ElementSet& set) {
  // The same gravity and mode for every set, so two Ephemeris texts differ only through their
  // sets.
  sgp4ephem::Satellite satellite(set, sgp4ephem::Gravity::Wgs72, sgp4ephem::Mode::Improved);
  std::string text;
  // −1440 to 1440 minutes in steps of 360: nine step lines, one day either side of the epoch. The
  // steps are whole numbers, so the loop reaches 1440 exactly and includes it.
  for (long double t = -1440.0L; t <= 1440.0L; t += 360.0L) {
    // The text is compared as a whole string, so any printed digit that differs makes the test
    // fail.
    text += sgp4ephem::StepLine(satellite.Propagate(t), sgp4ephem::Gravity::Wgs72);
  }
  return text;
}

// EXPECT_EQ compares with ==, so every field must be equal as a number; a field that is NaN in
// both sets would still fail.
void ExpectSameBits(const sgp4ephem::ElementSet& a, const sgp4ephem::ElementSet& b) {
  EXPECT_EQ(a.catalogue_number, b.catalogue_number);
  EXPECT_EQ(a.epoch_julian_date, b.epoch_julian_date);
  EXPECT_EQ(a.elements.mean_motion_dot, b.elements.mean_motion_dot);
  EXPECT_EQ(a.elements.mean_motion_ddot, b.elements.mean_motion_ddot);
  EXPECT_EQ(a.elements.drag_term, b.elements.drag_term);
  EXPECT_EQ(a.elements.inclination, b.elements.inclination);
  EXPECT_EQ(a.elements.ascending_node, b.elements.ascending_node);
  EXPECT_EQ(a.elements.eccentricity, b.elements.eccentricity);
  EXPECT_EQ(a.elements.argument_of_perigee, b.elements.argument_of_perigee);
  EXPECT_EQ(a.elements.mean_anomaly, b.elements.mean_anomaly);
  EXPECT_EQ(a.elements.mean_motion, b.elements.mean_motion);
}

TEST(ElementSet, EveryFieldIsWhatTheSatelliteUses) {
  // Each value changed by a little changes the state at one instant two
  // hours after the epoch: none is a copy the model does not read. The two
  // derivatives of the mean motion are carried into the model's record as
  // the program's reader carries them, but its equations do not use them.
  const sgp4ephem::ElementSet leo = TwoLineSet(kLine1, kLine2);
  // moves defaults to true; only the two mean-motion derivatives are expected to leave the state
  // as it was.
  struct Case {
    const char* field;
    std::function<void(sgp4ephem::ElementSet&)> change;
    bool moves = true;
  };
  const Case cases[] = {
      {"epoch_julian_date", [](sgp4ephem::ElementSet& s) { s.epoch_julian_date += 0.001L; }},
      {"mean_motion_dot", [](sgp4ephem::ElementSet& s) { s.elements.mean_motion_dot *= 2.0L; },
       false},
      {"mean_motion_ddot", [](sgp4ephem::ElementSet& s) { s.elements.mean_motion_ddot = 1e-9L; },
       false},
      {"drag_term", [](sgp4ephem::ElementSet& s) { s.elements.drag_term *= 2.0L; }},
      {"inclination", [](sgp4ephem::ElementSet& s) { s.elements.inclination += 0.01L; }},
      {"ascending_node", [](sgp4ephem::ElementSet& s) { s.elements.ascending_node += 0.01L; }},
      {"eccentricity", [](sgp4ephem::ElementSet& s) { s.elements.eccentricity += 1e-4L; }},
      {"argument_of_perigee",
       [](sgp4ephem::ElementSet& s) { s.elements.argument_of_perigee += 0.01L; }},
      {"mean_anomaly", [](sgp4ephem::ElementSet& s) { s.elements.mean_anomaly += 0.01L; }},
      {"mean_motion", [](sgp4ephem::ElementSet& s) { s.elements.mean_motion += 1e-4L; }},
  };
  // 120 / 1440 = 1/12 of a day, two hours after the epoch.
  const long double instant = leo.epoch_julian_date + 120.0L / 1440.0L;
  sgp4ephem::Satellite reference(leo, sgp4ephem::Gravity::Wgs72, sgp4ephem::Mode::Improved);
  const sgp4ephem::State before = reference.PropagateToJulianDate(instant);
  for (const Case& c : cases) {
    sgp4ephem::ElementSet changed = leo;
    // Each case changes one field of a fresh copy, so a difference comes from that field alone.
    c.change(changed);
    sgp4ephem::Satellite satellite(changed, sgp4ephem::Gravity::Wgs72, sgp4ephem::Mode::Improved);
    // ASSERT ends the whole test at the first satellite that cannot be made, because its state
    // would mean nothing.
    ASSERT_TRUE(satellite.ok()) << c.field << ": " << satellite.error_message();
    const sgp4ephem::State after = satellite.PropagateToJulianDate(instant);
    // Only position.x is compared. A field that moves must change it by any amount; a field that
    // does not must leave it the same to the last bit.
    EXPECT_EQ(after.position.x != before.position.x, c.moves) << c.field;
  }
  // The catalogue number is the satellite's name in its line.
  sgp4ephem::ElementSet renamed = leo;
  // The catalogue number does not enter the equations, so it is checked through element_set() and
  // not through the state.
  renamed.catalogue_number = 25544;
  EXPECT_EQ(sgp4ephem::Satellite(renamed, sgp4ephem::Gravity::Wgs72, sgp4ephem::Mode::Improved)
                .element_set()
                .catalogue_number,
            25544);
}

// The KVN records of tests/data/omm as ElementSetText, the values as their
// text.
std::vector<sgp4ephem::ElementSetText> KvnTexts(const std::string& text) {
  // Maps each KVN key to a member pointer of ElementSetText, so one assignment fills whichever
  // field the key names. Keys that are not in the map are skipped.
  const std::map<std::string, std::string sgp4ephem::ElementSetText::*> fields = {
      {"NORAD_CAT_ID", &sgp4ephem::ElementSetText::catalogue_number},
      {"EPOCH", &sgp4ephem::ElementSetText::epoch},
      {"MEAN_MOTION_DOT", &sgp4ephem::ElementSetText::mean_motion_dot},
      {"MEAN_MOTION_DDOT", &sgp4ephem::ElementSetText::mean_motion_ddot},
      {"BSTAR", &sgp4ephem::ElementSetText::drag_term},
      {"INCLINATION", &sgp4ephem::ElementSetText::inclination},
      {"RA_OF_ASC_NODE", &sgp4ephem::ElementSetText::ascending_node},
      {"ECCENTRICITY", &sgp4ephem::ElementSetText::eccentricity},
      {"ARG_OF_PERICENTER", &sgp4ephem::ElementSetText::argument_of_perigee},
      {"MEAN_ANOMALY", &sgp4ephem::ElementSetText::mean_anomaly},
      {"MEAN_MOTION", &sgp4ephem::ElementSetText::mean_motion}};
  std::vector<sgp4ephem::ElementSetText> texts;
  for (const std::string& line : Lines(text)) {
    const std::size_t equals = line.find('=');
    // Lines without '=' are skipped.
    if (equals == std::string::npos) continue;
    std::string key = line.substr(0, equals);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    // Each record starts at CCSDS_OMM_VERS, so a new text is appended there. Fields seen before
    // the first record are dropped by the !texts.empty() test below.
    if (key == "CCSDS_OMM_VERS") texts.emplace_back();
    // The value without its blanks and a unit in brackets.
    std::string value = line.substr(equals + 1);
    // find returns npos when there is no '[', and substr(0, npos) keeps the whole value.
    value = value.substr(0, value.find('['));
    const auto field = fields.find(key);
    if (field != fields.end() && !texts.empty()) texts.back().*(field->second) = value;
  }
  return texts;
}

TEST(ElementSetFromText, TheDigitsOfATwoLineSetMakeThatSetToTheLastBit) {
  const std::vector<sgp4ephem::ElementSetText> texts =
      KvnTexts(ReadFile(SGP4_TEST_DATA_DIR "/omm/sets.kvn"));
  const std::vector<std::string> lines = Lines(ReadFile(SGP4_TEST_DATA_DIR "/omm/sets.tle"));
  // At least ten records, and exactly two lines for each.
  ASSERT_GE(texts.size(), 10u);
  ASSERT_EQ(lines.size(), 2 * texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i].catalogue_number);
    const sgp4ephem::ReadResult made = sgp4ephem::ElementSetFromText(texts[i]);
    ASSERT_TRUE(made) << made.error.message;
    const sgp4ephem::ElementSet two_line = TwoLineSet(lines[2 * i], lines[2 * i + 1]);
    // The set made from text must equal the two-line set in every field.
    ExpectSameBits(*made.element_set, two_line);
    // And so the same satellite, made from plain numbers too.
    const sgp4ephem::ReadResult numbers = sgp4ephem::ElementSetFromNumbers(
        two_line.catalogue_number, two_line.epoch_julian_date, two_line.elements);
    ASSERT_TRUE(numbers) << numbers.error.message;
    EXPECT_EQ(Ephemeris(*numbers.element_set), Ephemeris(two_line));
  }
}

TEST(ElementSetFromNumbers, AnEpochAsACalendarDateIsItsJulianDate) {
  const sgp4ephem::ElementSet two_line = TwoLineSet(kLine1, kLine2);
  // Day 78 of 2026 is March 19, since January and February have 59 days. 0.25058051 × 86400 =
  // 21650.156064 s, which is 6 h 0 min 50.156064 s.
  const sgp4ephem::CalendarTime epoch{2026, 3, 19, 6, 0, 50.156064L};
  const sgp4ephem::ReadResult made =
      sgp4ephem::ElementSetFromNumbers(900, epoch, two_line.elements);
  ASSERT_TRUE(made) << made.error.message;
  // A calendar epoch is turned into its Julian date by JulianDate itself.
  EXPECT_EQ(made.element_set->epoch_julian_date, *sgp4ephem::JulianDate(epoch));
  // Within a microsecond of the two-line epoch, 26078.25058051.
  EXPECT_NEAR(static_cast<double>(made.element_set->epoch_julian_date - two_line.epoch_julian_date),
              0.0, 1e-6 / 86400.0);
}

TEST(ElementSetFromNumbers, ADoubleIsNotTheTwoLineSetsDigits) {
  // The same values as doubles, as a program that parsed them with strtod
  // would hold them: the eccentricity and B* are not the two-line set's
  // 80-bit values, and its positions differ in their last digits.
  const sgp4ephem::ElementSet two_line = TwoLineSet(kLine1, kLine2);
  // Double literals are rounded to 53 bits and then widened when assigned to the long double
  // fields. So 0.0024457 here need not equal the long double read from the two-line digits.
  sgp4ephem::MeanElements doubles;
  doubles.mean_motion_dot = 0.00000586;
  doubles.mean_motion_ddot = 0.0;
  doubles.drag_term = 0.58848e-3;
  doubles.inclination = 90.2170;
  doubles.ascending_node = 69.6682;
  doubles.eccentricity = 0.0024457;
  doubles.argument_of_perigee = 200.0471;
  doubles.mean_anomaly = 222.5878;
  doubles.mean_motion = 13.76510242;
  const sgp4ephem::ReadResult made =
      sgp4ephem::ElementSetFromNumbers(900, two_line.epoch_julian_date, doubles);
  ASSERT_TRUE(made);
  // Different eccentricities, so the two satellites below start apart.
  EXPECT_NE(made.element_set->elements.eccentricity, two_line.elements.eccentricity);
  sgp4ephem::Satellite from_doubles(*made.element_set, sgp4ephem::Gravity::Wgs72,
                                    sgp4ephem::Mode::Improved);
  sgp4ephem::Satellite from_lines(two_line, sgp4ephem::Gravity::Wgs72, sgp4ephem::Mode::Improved);
  const sgp4ephem::State a = from_doubles.Propagate(1440.0L);
  const sgp4ephem::State b = from_lines.Propagate(1440.0L);
  // After 1440 minutes the positions differ, but by less than 1e-3 km, that is one metre.
  EXPECT_NE(a.position.x, b.position.x);
  EXPECT_NEAR(static_cast<double>(a.position.x - b.position.x), 0.0, 1e-3);  // km
}

TEST(ElementSetFromNumbers, RefusesValuesThatAreNotNumbersAndDatesThatDoNotExist) {
  const sgp4ephem::ElementSet two_line = TwoLineSet(kLine1, kLine2);
  // The same long double NaN as in the checks tests.
  constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
  sgp4ephem::MeanElements bad = two_line.elements;
  bad.argument_of_perigee = kNaN;
  // A NaN element is refused, and the error names that member.
  const sgp4ephem::ReadResult nan_field =
      sgp4ephem::ElementSetFromNumbers(900, two_line.epoch_julian_date, bad);
  ASSERT_FALSE(nan_field);
  EXPECT_EQ(nan_field.error.field, "argument_of_perigee");
  // A NaN epoch is refused as epoch_julian_date, the name of that parameter.
  const sgp4ephem::ReadResult nan_epoch =
      sgp4ephem::ElementSetFromNumbers(900, kNaN, two_line.elements);
  ASSERT_FALSE(nan_epoch);
  EXPECT_EQ(nan_epoch.error.field, "epoch_julian_date");
  // February 2026 has 28 days, so the calendar epoch is refused as epoch, with the words
  // JulianDate uses.
  const sgp4ephem::ReadResult no_date = sgp4ephem::ElementSetFromNumbers(
      900, sgp4ephem::CalendarTime{2026, 2, 30, 0, 0, 0.0L}, two_line.elements);
  ASSERT_FALSE(no_date);
  EXPECT_EQ(no_date.error.field, "epoch");
  EXPECT_NE(no_date.error.message.find("day 30 is not in 2026-2"), std::string::npos)
      << no_date.error.message;
}

TEST(ElementSetFromText, NamesTheFieldThatCannotBeTaken) {
  // The epoch here is a calendar date and time. The comma-locale test also takes the year-day
  // form, 2026-078.
  const sgp4ephem::ElementSetText good{"900",        "2026-03-19T06:00:50.156064",
                                       "0.00000586", "0",
                                       "0.00058848", "90.2170",
                                       "69.6682",    "0.0024457",
                                       "200.0471",   "222.5878",
                                       "13.76510242"};
  // The untouched text must read, so each failure below comes from the one field a case changes.
  ASSERT_TRUE(sgp4ephem::ElementSetFromText(good));
  struct Case {
    std::string sgp4ephem::ElementSetText::*member;
    const char* text;
    const char* field;
    const char* says;
  };
  // Each case tries one refusal: an empty B*, a decimal comma, month 13, the two-line epoch form,
  // a catalogue number with a trailing letter, and 1e99999, which is refused as not a number.
  const Case cases[] = {
      {&sgp4ephem::ElementSetText::drag_term, "", "drag_term", "drag_term is missing"},
      {&sgp4ephem::ElementSetText::inclination, "90,2170", "inclination", "is not a number"},
      {&sgp4ephem::ElementSetText::epoch, "2026-13-01T00:00:00", "epoch", "is not a date"},
      {&sgp4ephem::ElementSetText::epoch, "26078.25058051", "epoch", "is not a date"},
      {&sgp4ephem::ElementSetText::catalogue_number, "25544A", "catalogue_number",
       "is not a catalogue number"},
      {&sgp4ephem::ElementSetText::mean_motion, "1e99999", "mean_motion", "is not a number"},
  };
  for (const Case& c : cases) {
    sgp4ephem::ElementSetText text = good;
    // Writes the case's text into the one member the case names.
    text.*c.member = c.text;
    const sgp4ephem::ReadResult made = sgp4ephem::ElementSetFromText(text);
    ASSERT_FALSE(made) << c.text;
    EXPECT_EQ(made.error.field, c.field);
    // error.text must be the offending text exactly as it was given.
    EXPECT_EQ(made.error.text, c.text);
    EXPECT_NE(made.error.message.find(c.says), std::string::npos) << made.error.message;
  }
}

}  // namespace
