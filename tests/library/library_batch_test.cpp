// Batch propagation: many satellites to many times across threads gives the
// same bits as one call at a time on a copy of each satellite, whatever the
// number of threads; arguments it cannot use are refused, not followed.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sgp4ephem/sgp4ephem.hpp"
#include "tests/library/library_test_support.hpp"

namespace {

// One element set of each orbit class.
const char* const kOrbitClasses[][2] = {
    // near-Earth, full drag
    {"1 00900U 64063C   26078.25058051  .00000586  00000+0  58848-3 0  9991",
     "2 00900  90.2170  69.6682 0024457 200.0471 222.5878 13.76510242 59057"},
    // near-Earth, perigee below 220 km
    {"1 45756U 20038AC  26078.32214390  .01325557  11841-4  61685-3 0  9993",
     "2 45756  52.9933   5.9106 0004144 192.7498 167.3436 16.21014796320253"},
    // deep space, no resonance
    {"1 26857U 01026A   26071.66028907  .00000003  00000+0  00000+0 0  9992",
     "2 26857  44.8728 267.5036 0017568  31.4209 328.7141  3.92402209201783"},
    // deep space, one-day resonance
    {"1 19548U 88091B   26078.05140972 -.00000293  00000+0  00000+0 0  9997",
     "2 19548  12.6702 341.5915 0042295 354.0796 170.5695  1.00272995124488"},
    // deep space, half-day resonance
    {"1 14129U 83058B   26077.56028265  .00000122  00000+0  00000+0 0  9990",
     "2 14129  25.9170 234.7574 6043564  90.5700 334.5381  2.05871844293622"},
};

// A satellite whose steps before its epoch find a negative semi-latus
// rectum (an orbit of eccentricity 0.99 that drag makes hyperbolic
// backwards in time), one of each orbit class, and more of the catalogue
// slice.
std::vector<sgp4ephem::Satellite> Satellites(sgp4ephem::Gravity gravity, sgp4ephem::Mode mode) {
  std::vector<sgp4ephem::Satellite> satellites;
  // This set is made from text fields, not from two lines, and goes first in the vector.
  const sgp4ephem::ElementSetText hyperbolic_before{"900",        "2026-03-19T06:00:50.156064",
                                                    "0.00000586", "0",
                                                    "0.01",       "90.2170",
                                                    "69.6682",    "0.99",
                                                    "200.0471",   "222.5878",
                                                    "4.0"};
  const sgp4ephem::ReadResult made = sgp4ephem::ElementSetFromText(hyperbolic_before);
  // EXPECT is used, not ASSERT, because gtest's ASSERT macros can only return from a function that
  // returns void.
  EXPECT_TRUE(made) << made.error.message;
  satellites.emplace_back(*made.element_set, gravity, mode);
  std::vector<std::string> lines = sgp4ephem::testing::Lines(
      sgp4ephem::testing::ReadFile(SGP4_TEST_DATA_DIR "/catalogue-slice.tle"));
  // This keeps the first 12 lines, that is 6 sets. With the 5 orbit classes and the set made from
  // text, that gives the 12 satellites the tests expect. A shorter file is padded with empty
  // lines, which then fail to read.
  lines.resize(12);
  for (const auto& set : kOrbitClasses) lines.insert(lines.end(), {set[0], set[1]});
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const sgp4ephem::ReadResult read = sgp4ephem::ReadTwoLineElementSet(lines[i], lines[i + 1]);
    EXPECT_TRUE(read) << read.error.message;
    if (read) satellites.emplace_back(*read.element_set, gravity, mode);
  }
  return satellites;
}

// Minutes from the epoch, before and after it in turn so that a step that
// fails keeps the vectors of a step that did not.
std::vector<long double> Minutes(std::size_t count) {
  std::vector<long double> minutes;
  for (std::size_t i = 0; i < count; ++i) {
    // For example, i = 0, 1, 2 and 3 give 0, -0.37, 0.74 and -1.11 minutes.
    const long double t = 0.37L * static_cast<long double>(i);
    minutes.push_back(i % 2 == 0 ? t : -t);
  }
  return minutes;
}

// OneCallAtATime: each satellite's copy propagated to the times in order.
std::vector<sgp4ephem::State> OneCallAtATime(const std::vector<sgp4ephem::Satellite>& satellites,
                                             const std::vector<long double>& times,
                                             sgp4ephem::TimeScale scale) {
  // The states are stored by satellite first, so state k belongs to satellite k / times.size() at
  // time k % times.size(). The batch output is checked with the same layout.
  std::vector<sgp4ephem::State> states;
  for (const sgp4ephem::Satellite& original : satellites) {
    // Each satellite is copied, so every run starts from the unchanged original and the vector
    // passed in stays const.
    sgp4ephem::Satellite satellite = original;
    for (const long double t : times) {
      states.push_back(scale == sgp4ephem::TimeScale::MinutesSinceEpoch
                           ? satellite.Propagate(t)
                           : satellite.PropagateToJulianDate(t));
    }
  }
  return states;
}

// The bits of a state, padding left out.
bool SameBits(const sgp4ephem::State& a, const sgp4ephem::State& b) {
  // Only the first 10 bytes of each long double are compared; the rest of its storage is treated
  // as padding. Bitwise, +0 and -0 differ, and two NaNs with the same bits are equal.
  const auto same = [](long double x, long double y) { return std::memcmp(&x, &y, 10) == 0; };
  return same(a.minutes_since_epoch, b.minutes_since_epoch) && same(a.julian_date, b.julian_date) &&
         same(a.position.x, b.position.x) && same(a.position.y, b.position.y) &&
         same(a.position.z, b.position.z) && same(a.velocity.x, b.velocity.x) &&
         same(a.velocity.y, b.velocity.y) && same(a.velocity.z, b.velocity.z) && a.error == b.error;
}

TEST(Batch, ManySatellitesToManyTimesGiveTheBitsOfOneCallAtATime) {
  const std::vector<sgp4ephem::Satellite> satellites =
      Satellites(sgp4ephem::Gravity::Wgs84, sgp4ephem::Mode::Afspc);
  ASSERT_EQ(satellites.size(), 12u);
  const std::vector<long double> minutes = Minutes(1500);
  // The same instants for every satellite, as Julian dates.
  std::vector<long double> dates;
  dates.reserve(minutes.size());
  // Dividing by 1440 turns minutes into days, so 720 minutes after the base date is 2461119.0.
  for (const long double t : minutes) dates.push_back(2461118.5L + t / 1440.0L);
  for (const auto scale :
       {sgp4ephem::TimeScale::MinutesSinceEpoch, sgp4ephem::TimeScale::JulianDate}) {
    const std::vector<long double>& times =
        scale == sgp4ephem::TimeScale::JulianDate ? dates : minutes;
    const std::vector<sgp4ephem::State> expected = OneCallAtATime(satellites, times, scale);
    std::size_t failed_steps = 0, kept_vectors = 0;
    // A failed step whose x is not zero still carries the vectors of an earlier step. At least 11
    // such steps must exist before the batch is compared against them.
    for (std::size_t k = 1; k < expected.size(); ++k) {
      if (expected[k].error == sgp4ephem::StepError::NegativeSemiLatusRectum) {
        ++failed_steps;
        if (expected[k].position.x != 0.0L) ++kept_vectors;
      }
    }
    ASSERT_GT(kept_vectors, 10u) << "the set that fails keeps other steps' vectors";
    // Every thread count in the list, 0 among them, must give exactly the bits of the
    // one-call-at-a-time run.
    for (const unsigned threads : {1u, 2u, 3u, 8u, 0u}) {
      SCOPED_TRACE(threads);
      std::vector<sgp4ephem::State> states(expected.size());
      // The states buffer has one slot for each pair of satellite and time, in the layout
      // OneCallAtATime uses.
      ASSERT_EQ(sgp4ephem::PropagateBatch(satellites.data(), satellites.size(), times.data(),
                                          times.size(), scale, states.data(),
                                          sgp4ephem::BatchOptions{threads}),
                sgp4ephem::BatchStatus::Done);
      for (std::size_t k = 0; k < states.size(); ++k) {
        ASSERT_TRUE(SameBits(states[k], expected[k]))
            << "satellite " << k / times.size() << ", time " << k % times.size();
      }
    }
    EXPECT_GT(failed_steps, 0u);
  }
}

TEST(Batch, OneSatelliteAndAListOfPointersGiveTheSameStates) {
  const std::vector<sgp4ephem::Satellite> satellites =
      Satellites(sgp4ephem::Gravity::Wgs72, sgp4ephem::Mode::Improved);
  const std::vector<long double> minutes = Minutes(9000);
  const std::vector<sgp4ephem::State> expected =
      OneCallAtATime(satellites, minutes, sgp4ephem::TimeScale::MinutesSinceEpoch);
  // One satellite, spread over threads by its times alone.
  std::vector<sgp4ephem::State> one(minutes.size());
  // Because only one satellite is given, its 9000 times are the only thing the 4 threads can share
  // out. The results must match satellite 0's first 9000 states.
  ASSERT_EQ(sgp4ephem::PropagateBatch(satellites[0], minutes.data(), minutes.size(),
                                      sgp4ephem::TimeScale::MinutesSinceEpoch, one.data(),
                                      sgp4ephem::BatchOptions{4}),
            sgp4ephem::BatchStatus::Done);
  for (std::size_t t = 0; t < minutes.size(); ++t) {
    ASSERT_TRUE(SameBits(one[t], expected[t])) << "time " << t;
  }
  // Satellites held apart, by pointer, from two threads at once.
  std::vector<const sgp4ephem::Satellite*> pointers;
  pointers.reserve(satellites.size());
  for (const sgp4ephem::Satellite& satellite : satellites) pointers.push_back(&satellite);
  std::vector<sgp4ephem::State> first(expected.size()), second(expected.size());
  // Both threads read the same satellites through the same pointers at once, each writing only to
  // its own states vector.
  const auto batch = [&](std::vector<sgp4ephem::State>& states) {
    EXPECT_EQ(sgp4ephem::PropagateBatch(pointers.data(), pointers.size(), minutes.data(),
                                        minutes.size(), sgp4ephem::TimeScale::MinutesSinceEpoch,
                                        states.data(), sgp4ephem::BatchOptions{3}),
              sgp4ephem::BatchStatus::Done);
  };
  // std::thread copies its arguments, so std::ref is needed for the lambda's reference parameter
  // to bind to first or second.
  std::thread a(batch, std::ref(first));
  std::thread b(batch, std::ref(second));
  a.join();
  b.join();
  for (std::size_t k = 0; k < expected.size(); ++k) {
    ASSERT_TRUE(SameBits(first[k], expected[k])) << k;
    ASSERT_TRUE(SameBits(second[k], expected[k])) << k;
  }
}

TEST(Batch, RefusesArgumentsItCannotUseAndWritesNothing) {
  std::vector<sgp4ephem::Satellite> satellites =
      Satellites(sgp4ephem::Gravity::Wgs72, sgp4ephem::Mode::Improved);
  const long double times[] = {0.0L, 10.0L};
  // Four states match the 2 satellites by 2 times asked for in most cases.
  sgp4ephem::State states[4];
  const sgp4ephem::State untouched = [] {
    sgp4ephem::State state;
    state.minutes_since_epoch = -7.0L;
    return state;
  }();
  const auto minutes = sgp4ephem::TimeScale::MinutesSinceEpoch;
  const sgp4ephem::Satellite* const with_null[] = {&satellites[0], nullptr};
  sgp4ephem::Satellite moved_from = satellites[1];
  // Moving from moved_from leaves it in its moved-from state, and that is the satellite pointer in
  // with_moved.
  sgp4ephem::Satellite taker = std::move(moved_from);
  // The batch must refuse the moved-from satellite: its use here is the test.
  // NOLINTNEXTLINE(bugprone-use-after-move)
  const sgp4ephem::Satellite* const with_moved[] = {&satellites[0], &moved_from};
  struct Case {
    const char* what;
    sgp4ephem::BatchStatus status;
  };
  // Half the largest size_t times 4 times does not fit in a size_t, so the size of the states
  // array cannot be worked out.
  const std::size_t huge = std::numeric_limits<std::size_t>::max() / 2;
  // Each call runs while the array is being built, and the status it returns is kept together with
  // a label for the failure message.
  const Case cases[] = {
      {"no satellites", sgp4ephem::PropagateBatch(static_cast<const sgp4ephem::Satellite*>(nullptr),
                                                  2, times, 2, minutes, states)},
      {"no times", sgp4ephem::PropagateBatch(satellites.data(), 2, nullptr, 2, minutes, states)},
      {"no states", sgp4ephem::PropagateBatch(satellites.data(), 2, times, 2, minutes, nullptr)},
      {"a null satellite", sgp4ephem::PropagateBatch(with_null, 2, times, 2, minutes, states)},
      {"a moved-from satellite",
       sgp4ephem::PropagateBatch(with_moved, 2, times, 2, minutes, states)},
      {"more states than memory holds",
       sgp4ephem::PropagateBatch(satellites.data(), huge, times, 4, minutes, states)},
      {"a time scale of neither kind",
       sgp4ephem::PropagateBatch(satellites.data(), 2, times, 2,
                                 static_cast<sgp4ephem::TimeScale>(5), states)},
  };
  for (sgp4ephem::State& state : states) state = untouched;
  for (const Case& c : cases) {
    EXPECT_EQ(c.status, sgp4ephem::BatchStatus::InvalidArgument) << c.what;
  }
  for (const sgp4ephem::State& state : states) EXPECT_EQ(state.minutes_since_epoch, -7.0L);
  // Nothing to do is done.
  EXPECT_EQ(sgp4ephem::PropagateBatch(static_cast<const sgp4ephem::Satellite*>(nullptr), 0, times,
                                      2, minutes, nullptr),
            sgp4ephem::BatchStatus::Done);
}

}  // namespace
