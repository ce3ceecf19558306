// Passes over a site through the public library, checked against a dense
// scan of the elevation, and the look angles' own properties on real
// element sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// The pass search finds every pass the dense scan finds, with the same
// rise and set to 1 ms; a pass it finds beyond those is shorter than the
// scan's 5 s. At each rise and set the elevation is the mask to within
// what 1 ms of motion changes it; the culmination is the highest point.
TEST(FindPasses, AgreesWithADenseScan) {
  const std::vector<ElementSet> sets = SliceSets();
  ASSERT_GE(sets.size(), 40u);
  const long double stop = kStart + 1.0L;
  int compared = 0;
  for (const SiteCase& c : kSites) {
    for (const ElementSet& set : sets) {
      Satellite satellite(set, kGravity, kMode);
      PassOptions options;
      options.min_elevation = c.mask;
      const PassList found = sgp4ephem::FindPasses(satellite, c.site, kStart, stop, options);
      const std::vector<ScanPass> scanned = DenseScan(satellite, c, kStart, stop);
      const std::string what = std::string(c.name) + " " + std::to_string(set.catalogue_number);
      std::size_t next = 0;
      for (const ScanPass& s : scanned) {
        // Passes the scan stepped over come first: shorter than its step.
        while (next < found.passes.size() && found.passes[next].set.julian_date < s.rise) {
          const Pass& extra = found.passes[next++];
          EXPECT_LT((extra.set.julian_date - extra.rise.julian_date) * kSecondsPerDay, 5.0L)
              << what;
        }
        ASSERT_LT(next, found.passes.size()) << what << ": scan pass not found";
        const Pass& p = found.passes[next++];
        EXPECT_EQ(p.rises_in_window, s.rises_in_window) << what;
        EXPECT_EQ(p.sets_in_window, s.sets_in_window) << what;
        EXPECT_LE(std::fabs(p.rise.julian_date - s.rise), kMillisecond) << what;
        EXPECT_LE(std::fabs(p.set.julian_date - s.set), kMillisecond) << what;
        EXPECT_GE(p.culmination.look.elevation, s.highest - 1e-12L) << what;
        ++compared;
      }
      while (next < found.passes.size()) {
        const Pass& extra = found.passes[next++];
        EXPECT_LT((extra.set.julian_date - extra.rise.julian_date) * kSecondsPerDay, 5.0L) << what;
      }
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
    }
  }
  // The slice has passes at every site: the comparison is not empty.
  EXPECT_GT(compared, 300);
}

}  // namespace
