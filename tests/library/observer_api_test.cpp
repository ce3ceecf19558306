// Passes over a site through the public library, checked against a dense
// scan of the elevation, and the look angles' own properties on real
// element sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "sgp4ephem/sgp4ephem.hpp"

namespace {

using sgp4ephem::ElementSet;
using sgp4ephem::Geodetic;
using sgp4ephem::Pass;
using sgp4ephem::PassList;
using sgp4ephem::PassOptions;
using sgp4ephem::Satellite;

constexpr long double kSecondsPerDay = 86400.0L;
constexpr long double kMillisecond = 1.0e-3L / kSecondsPerDay;  // days
// 2026 March 19 0h UTC: the slice's epochs are the day before or that day.
constexpr long double kStart = 2461118.5L;
constexpr sgp4ephem::Gravity kGravity = sgp4ephem::Gravity::Wgs72;
constexpr sgp4ephem::Mode kMode = sgp4ephem::Mode::Improved;

// ReadSets: the two-line sets of a file ('#' lines skipped).
std::vector<ElementSet> ReadSets(const std::string& path) {
  std::ifstream in(path);
  std::vector<ElementSet> sets;
  std::string line1, line2;
  while (std::getline(in, line1)) {
    if (line1.empty() || line1[0] != '1') continue;
    if (!std::getline(in, line2)) break;
    const sgp4ephem::ReadResult read = sgp4ephem::ReadTwoLineElementSet(line1, line2);
    if (read) sets.push_back(*read.element_set);
  }
  return sets;
}

std::vector<ElementSet> SliceSets() {
  return ReadSets(std::string(SGP4_TEST_DATA_DIR) + "/passes-slice.tle");
}

// A site and its mask.
struct SiteCase {
  const char* name;
  Geodetic site;
  long double mask;  // degrees
};

const SiteCase kSites[] = {
    {"equator", {0.2L, -78.5L, 2.8L}, 0.0L},
    {"mid-latitude", {48.85L, 2.35L, 0.035L}, 10.0L},
    {"polar", {78.22L, 15.65L, 0.5L}, 5.0L},
};

long double ElevationAt(Satellite& satellite, const Geodetic& site, long double jd) {
  const sgp4ephem::State state = satellite.PropagateToJulianDate(jd);
  return sgp4ephem::LookAnglesOf(site, state, kMode).elevation;
}

// A pass as the dense scan sees it: its crossings refined by bisection on
// the elevation (to 1e-5 s), or the window's ends.
struct ScanPass {
  long double rise, set;
  bool rises_in_window, sets_in_window;
  long double highest;  // the highest sampled elevation, degrees
};

long double Bisect(Satellite& satellite, const SiteCase& c, long double below, long double above) {
  while (std::fabs(above - below) > 1.0e-5L / kSecondsPerDay) {
    const long double mid = 0.5L * (below + above);
    (ElevationAt(satellite, c.site, mid) >= c.mask ? above : below) = mid;
  }
  return 0.5L * (below + above);
}

// DenseScan: the elevation every 5 s over the window; each run of samples
// at or above the mask is a pass. Stops at the first failed step.
std::vector<ScanPass> DenseScan(Satellite& satellite, const SiteCase& c, long double start,
                                long double stop) {
  constexpr long double kStep = 5.0L / kSecondsPerDay;
  std::vector<ScanPass> passes;
  bool was_above = false;
  long double previous = start;
  const long long count = std::llround((stop - start) / kStep);
  for (long long k = 0; k <= count; ++k) {
    const long double jd = k == count ? stop : start + k * kStep;
    const sgp4ephem::State state = satellite.PropagateToJulianDate(jd);
    if (state.error != sgp4ephem::StepError::None) break;
    const long double elevation = sgp4ephem::LookAnglesOf(c.site, state, kMode).elevation;
    const bool above = elevation >= c.mask;
    if (above && !was_above) {
      passes.push_back(
          k == 0 ? ScanPass{start, stop, false, false, elevation}
                 : ScanPass{Bisect(satellite, c, previous, jd), stop, true, false, elevation});
    }
    if (above) passes.back().highest = std::max(passes.back().highest, elevation);
    if (!above && was_above) {
      passes.back().set = Bisect(satellite, c, jd, previous);
      passes.back().sets_in_window = true;
    }
    was_above = above;
    previous = jd;
  }
  return passes;
}

// ComparedWithScan
// Given:    set; c, the site; start, stop.
// Returned: how many scanned passes were compared; every disagreement is a
//           test failure: the pass search finds every pass the dense scan
//           finds, with the same rise and set to 1 ms; a pass it finds
//           beyond those is shorter than the scan's 5 s. At each rise and
//           set the elevation is the mask to within what 1 ms of motion
//           changes it; the culmination is at least the highest sample.
int ComparedWithScan(const ElementSet& set, const SiteCase& c, long double start,
                     long double stop) {
  Satellite satellite(set, kGravity, kMode);
  PassOptions options;
  options.min_elevation = c.mask;
  const PassList found = sgp4ephem::FindPasses(satellite, c.site, start, stop, options);
  const std::vector<ScanPass> scanned = DenseScan(satellite, c, start, stop);
  const std::string what = std::string(c.name) + " " + std::to_string(set.catalogue_number);
  int compared = 0;
  std::size_t next = 0;
  const auto extra_is_short = [&](const Pass& extra) {
    EXPECT_LT((extra.set.julian_date - extra.rise.julian_date) * kSecondsPerDay, 5.0L) << what;
  };
  for (const ScanPass& s : scanned) {
    // Passes the scan stepped over come first: shorter than its step.
    while (next < found.passes.size() && found.passes[next].set.julian_date < s.rise) {
      extra_is_short(found.passes[next++]);
    }
    if (next >= found.passes.size()) {
      ADD_FAILURE() << what << ": scan pass not found";
      return compared;
    }
    const Pass& p = found.passes[next++];
    EXPECT_EQ(p.rises_in_window, s.rises_in_window) << what;
    EXPECT_EQ(p.sets_in_window, s.sets_in_window) << what;
    EXPECT_LE(std::fabs(p.rise.julian_date - s.rise), kMillisecond) << what;
    EXPECT_LE(std::fabs(p.set.julian_date - s.set), kMillisecond) << what;
    EXPECT_GE(p.culmination.look.elevation, s.highest - 1e-12L) << what;
    ++compared;
  }
  while (next < found.passes.size()) extra_is_short(found.passes[next++]);
  for (const Pass& p : found.passes) {
    for (const auto& [point, crossing] :
         {std::pair{&p.rise, p.rises_in_window}, std::pair{&p.set, p.sets_in_window}}) {
      if (!crossing) continue;
      const long double motion = std::fabs(point->look.elevation_rate) * 1e-3L;
      EXPECT_LE(std::fabs(point->look.elevation - c.mask), motion + 1e-12L) << what;
    }
    EXPECT_GE(p.culmination.look.elevation, p.rise.look.elevation) << what;
    EXPECT_GE(p.culmination.look.elevation, p.set.look.elevation) << what;
    EXPECT_GE(p.culmination.julian_date, p.rise.julian_date) << what;
    EXPECT_LE(p.culmination.julian_date, p.set.julian_date) << what;
  }
  return compared;
}

// The slice of 40 real sets from the three sites, over a day.
TEST(FindPasses, AgreesWithADenseScan) {
  const std::vector<ElementSet> sets = SliceSets();
  ASSERT_GE(sets.size(), 40u);
  int compared = 0;
  for (const SiteCase& c : kSites) {
    for (const ElementSet& set : sets) compared += ComparedWithScan(set, c, kStart, kStart + 1.0L);
  }
  // The slice has passes at every site: the comparison is not empty.
  EXPECT_GT(compared, 300);
}

// The same over a few hundred sets of the whole catalogue (every 40th),
// run only when SGP4_LARGE_CATALOGUE names the file (the catalogue of March
// 2026, e.g. shared/data/active.tle): minutes of work, not for every build.
TEST(FindPasses, AgreesWithADenseScanOnTheCatalogue) {
  const char* path = std::getenv("SGP4_LARGE_CATALOGUE");
  if (path == nullptr) GTEST_SKIP() << "SGP4_LARGE_CATALOGUE not set";
  const std::vector<ElementSet> all = ReadSets(path);
  ASSERT_GT(all.size(), 4000u);
  int compared = 0;
  for (std::size_t i = 0; i < all.size(); i += 40) {
    for (const SiteCase& c : kSites) compared += ComparedWithScan(all[i], c, kStart, kStart + 1.0L);
  }
  EXPECT_GT(compared, 3000);
}

ElementSet SliceSet(std::int32_t catalogue_number) {
  for (const ElementSet& set : SliceSets()) {
    if (set.catalogue_number == catalogue_number) return set;
  }
  ADD_FAILURE() << "no set " << catalogue_number << " in the slice";
  return ElementSet{};
}

// The unit vector of a direction given by azimuth and elevation (degrees):
// east, north, up.
std::array<long double, 3> Direction(const sgp4ephem::LookAngles& look) {
  constexpr long double kDeg = 3.14159265358979323846264338328L / 180.0L;
  const long double ce = std::cos(look.elevation * kDeg);
  return {ce * std::sin(look.azimuth * kDeg), ce * std::cos(look.azimuth * kDeg),
          std::sin(look.elevation * kDeg)};
}

// A geostationary satellite (inclination 0.002 degree, eccentricity 2e-5)
// seen from the point under it stays within 0.05 degree of its mean
// direction over a day;
// it never sets there (one pass, in progress at both ends) and never rises
// on the far side of the Earth.
TEST(FindPasses, GeostationaryNeverSetsOrNeverRises) {
  Satellite satellite(SliceSet(59346), kGravity, kMode);
  const sgp4ephem::State at_start = satellite.PropagateToJulianDate(kStart);
  const sgp4ephem::StateVectors fixed =
      sgp4ephem::TemeToEarthFixed(at_start.position, at_start.velocity, kStart, kMode);
  Geodetic under = sgp4ephem::GeodeticOf(fixed.position);
  under.height = 0.0L;
  // The directions every 10 minutes, and their mean.
  std::vector<std::array<long double, 3>> directions;
  std::array<long double, 3> mean{};
  for (int minute = 0; minute <= 1440; minute += 10) {
    const sgp4ephem::State state = satellite.PropagateToJulianDate(kStart + minute / 1440.0L);
    directions.push_back(Direction(sgp4ephem::LookAnglesOf(under, state, kMode)));
    for (int k = 0; k < 3; ++k) mean[k] += directions.back()[k];
  }
  const long double norm = std::sqrt(mean[0] * mean[0] + mean[1] * mean[1] + mean[2] * mean[2]);
  for (const auto& d : directions) {
    const long double cosine = (d[0] * mean[0] + d[1] * mean[1] + d[2] * mean[2]) / norm;
    EXPECT_LE(std::acos(std::min(1.0L, cosine)) * 180.0L / 3.14159265358979323846L, 0.05L);
  }
  const PassList overhead = sgp4ephem::FindPasses(satellite, under, kStart, kStart + 1.0L);
  ASSERT_EQ(overhead.passes.size(), 1u);
  EXPECT_FALSE(overhead.passes[0].rises_in_window);
  EXPECT_FALSE(overhead.passes[0].sets_in_window);
  EXPECT_EQ(overhead.passes[0].rise.julian_date, kStart);
  EXPECT_EQ(overhead.passes[0].set.julian_date, kStart + 1.0L);
  EXPECT_GT(overhead.passes[0].culmination.look.elevation, 89.9L);

  Geodetic far_side = under;
  far_side.longitude = under.longitude > 0.0L ? under.longitude - 180.0L : under.longitude + 180.0L;
  EXPECT_TRUE(sgp4ephem::FindPasses(satellite, far_side, kStart, kStart + 1.0L).passes.empty());
}

// A window that begins or ends inside a pass reports the pass as in
// progress there, its other end unchanged.
TEST(FindPasses, PassInProgressAtEitherEnd) {
  Satellite satellite(SliceSet(58841), kGravity, kMode);
  const Geodetic site = kSites[1].site;
  PassOptions options;
  options.min_elevation = kSites[1].mask;
  const PassList day = sgp4ephem::FindPasses(satellite, site, kStart, kStart + 1.0L, options);
  ASSERT_GE(day.passes.size(), 2u);
  const Pass& whole = day.passes[1];
  ASSERT_TRUE(whole.rises_in_window && whole.sets_in_window);
  const long double middle = whole.culmination.julian_date;

  const PassList later = sgp4ephem::FindPasses(satellite, site, middle, kStart + 1.0L, options);
  ASSERT_FALSE(later.passes.empty());
  EXPECT_FALSE(later.passes[0].rises_in_window);
  EXPECT_TRUE(later.passes[0].sets_in_window);
  EXPECT_EQ(later.passes[0].rise.julian_date, middle);
  EXPECT_LE(std::fabs(later.passes[0].set.julian_date - whole.set.julian_date), kMillisecond);

  const PassList earlier = sgp4ephem::FindPasses(satellite, site, kStart, middle, options);
  ASSERT_EQ(earlier.passes.size(), 2u);
  EXPECT_TRUE(earlier.passes[1].rises_in_window);
  EXPECT_FALSE(earlier.passes[1].sets_in_window);
  EXPECT_EQ(earlier.passes[1].set.julian_date, middle);
  EXPECT_LE(std::fabs(earlier.passes[1].rise.julian_date - whole.rise.julian_date), kMillisecond);
}

// A pass is visible when the satellite is outside the umbra at some moment
// while the Sun is 6 degrees or more below the horizon: the flag agrees
// with a scan of the pass every second, and the slice has passes of both
// kinds.
TEST(FindPasses, VisibilityAgreesWithAScanOfThePass) {
  const std::vector<ElementSet> sets = SliceSets();
  int visible = 0, invisible = 0;
  for (const SiteCase& c : kSites) {
    for (const ElementSet& set : sets) {
      Satellite satellite(set, kGravity, kMode);
      PassOptions options;
      options.min_elevation = c.mask;
      const PassList list =
          sgp4ephem::FindPasses(satellite, c.site, kStart, kStart + 1.0L, options);
      for (const Pass& p : list.passes) {
        // Whole-day passes of high satellites are checked by their ends and
        // culmination only: a scan every second would take long.
        const long double length = (p.set.julian_date - p.rise.julian_date) * kSecondsPerDay;
        if (length > 7200.0L) continue;
        bool seen = false;
        for (long double t = 0.0L; t <= length && !seen; t += 1.0L) {
          const long double jd = p.rise.julian_date + t / kSecondsPerDay;
          const sgp4ephem::SunPosition sun = sgp4ephem::SunAt(jd);
          const sgp4ephem::StateVectors sun_fixed =
              sgp4ephem::TemeToEarthFixed(sun.position, sgp4ephem::Vector{}, jd, kMode);
          const bool dark = sgp4ephem::LookAnglesOf(c.site, sun_fixed).elevation <= -6.0L;
          const sgp4ephem::State state = satellite.PropagateToJulianDate(jd);
          const bool lit =
              sgp4ephem::IlluminationOf(state.position, jd) != sgp4ephem::Illumination::Umbra;
          seen = dark && lit;
        }
        EXPECT_EQ(p.visible, seen) << c.name << " " << set.catalogue_number << " "
                                   << static_cast<double>(p.rise.julian_date);
        (p.visible ? visible : invisible) += 1;
      }
    }
  }
  EXPECT_GT(visible, 10);
  EXPECT_GT(invisible, 10);
}

// A satellite that decays in the window: the search stops at the failed
// step and says when; the passes before it stand, none reaches past it.
TEST(FindPasses, StopsAtAFailedStep) {
  const std::vector<ElementSet> sets =
      ReadSets(std::string(SGP4_TEST_DATA_DIR) + "/plot/decaying.tle");
  ASSERT_EQ(sets.size(), 1u);
  Satellite satellite(sets[0], kGravity, kMode);
  const long double start = sets[0].epoch_julian_date;
  const PassList list =
      sgp4ephem::FindPasses(satellite, Geodetic{0.0L, 0.0L, 0.0L}, start, start + 1.0L);
  EXPECT_EQ(list.error, sgp4ephem::StepError::Decayed);
  EXPECT_GT(list.error_julian_date, start);
  EXPECT_LT(list.error_julian_date, start + 1.0L);
  for (const Pass& p : list.passes) EXPECT_LT(p.set.julian_date, list.error_julian_date);
}

// A window of no length, or one that ends before it begins, holds nothing.
TEST(FindPasses, EmptyWindow) {
  Satellite satellite(SliceSet(58841), kGravity, kMode);
  for (const long double stop : {kStart, kStart - 1.0L}) {
    const PassList list = sgp4ephem::FindPasses(satellite, kSites[0].site, kStart, stop);
    EXPECT_TRUE(list.passes.empty());
    EXPECT_EQ(list.error, sgp4ephem::StepError::None);
  }
}

}  // namespace
