// Cost of one propagation step for each orbit class, over the time pattern
// of a catalogue run (one day either side of the epoch in 10-minute steps).
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "elements/element_set_reader.hpp"
#include "propagation/propagator.hpp"
#include "text/console.hpp"

namespace {

using sgp4ephem::detail::GravityModel;
using sgp4ephem::detail::SatelliteRecord;

SatelliteRecord RecordFromLines(const char* line1, const char* line2) {
  std::ostringstream quiet;
  std::ostream& previous = sgp4ephem::detail::SetConsoleStream(quiet);
  SatelliteRecord rec;
  sgp4ephem::detail::ReadElementSet(GravityModel::Wgs72, 'i', line1, line2, rec);
  sgp4ephem::detail::SetConsoleStream(previous);
  return rec;
}

// Steps over the window, one call per iteration. Chained: each call's time
// is made to depend on the previous call's result (plus zero times its
// velocity), so that no call can start before the last one has finished.
template <bool kChained>
void StepOverCatalogueWindow(benchmark::State& state, const char* line1, const char* line2) {
  SatelliteRecord rec = RecordFromLines(line1, line2);
  sgp4ephem::detail::Vector3 position, velocity;
  long double t = -1440.0L;
  for (auto _ : state) {
    sgp4ephem::detail::Propagate(GravityModel::Wgs72, 'i', rec, t, position, velocity);
    benchmark::DoNotOptimize(position);
    benchmark::DoNotOptimize(velocity);
    const long double next = t >= 1440.0L ? -1440.0L : t + 10.0L;
    if constexpr (kChained) {
      // velocity.magnitude * 0 is +0 for a finite magnitude and cannot be
      // folded away (it would be NaN for an infinite one).
      t = next + velocity.magnitude * 0.0L;
    } else {
      t = next;
    }
  }
}

void PropagateOverCatalogueWindow(benchmark::State& state, const char* line1, const char* line2) {
  StepOverCatalogueWindow<false>(state, line1, line2);
}

// Against the benchmark above this shows how much consecutive calls overlap
// in the processor: when the two agree, the step is bound by its own chain
// of dependent operations, and only a shorter chain makes it faster.
void PropagateChained(benchmark::State& state, const char* line1, const char* line2) {
  StepOverCatalogueWindow<true>(state, line1, line2);
}

}  // namespace

BENCHMARK_CAPTURE(PropagateChained, near_earth_full_drag,
                  "1 00900U 64063C   26078.25058051  .00000586  00000+0  58848-3 0  9991",
                  "2 00900  90.2170  69.6682 0024457 200.0471 222.5878 13.76510242 59057");
BENCHMARK_CAPTURE(PropagateChained, deep_space_no_resonance,
                  "1 26857U 01026A   26071.66028907  .00000003  00000+0  00000+0 0  9992",
                  "2 26857  44.8728 267.5036 0017568  31.4209 328.7141  3.92402209201783");

BENCHMARK_CAPTURE(PropagateOverCatalogueWindow, near_earth_full_drag,
                  "1 00900U 64063C   26078.25058051  .00000586  00000+0  58848-3 0  9991",
                  "2 00900  90.2170  69.6682 0024457 200.0471 222.5878 13.76510242 59057");
BENCHMARK_CAPTURE(PropagateOverCatalogueWindow, near_earth_simplified_drag,
                  "1 45756U 20038AC  26078.32214390  .01325557  11841-4  61685-3 0  9993",
                  "2 45756  52.9933   5.9106 0004144 192.7498 167.3436 16.21014796320253");
BENCHMARK_CAPTURE(PropagateOverCatalogueWindow, deep_space_no_resonance,
                  "1 26857U 01026A   26071.66028907  .00000003  00000+0  00000+0 0  9992",
                  "2 26857  44.8728 267.5036 0017568  31.4209 328.7141  3.92402209201783");
BENCHMARK_CAPTURE(PropagateOverCatalogueWindow, deep_space_one_day_resonance,
                  "1 19548U 88091B   26078.05140972 -.00000293  00000+0  00000+0 0  9997",
                  "2 19548  12.6702 341.5915 0042295 354.0796 170.5695  1.00272995124488");
BENCHMARK_CAPTURE(PropagateOverCatalogueWindow, deep_space_half_day_resonance,
                  "1 14129U 83058B   26077.56028265  .00000122  00000+0  00000+0 0  9990",
                  "2 14129  25.9170 234.7574 6043564  90.5700 334.5381  2.05871844293622");

namespace {

// Reading and initialising one element set (once per satellite of a run).
void ReadAndInitialise(benchmark::State& state, const char* line1, const char* line2) {
  for (auto _ : state) {
    SatelliteRecord rec = RecordFromLines(line1, line2);
    benchmark::DoNotOptimize(rec.error_code);
  }
}

}  // namespace

BENCHMARK_CAPTURE(ReadAndInitialise, near_earth,
                  "1 00900U 64063C   26078.25058051  .00000586  00000+0  58848-3 0  9991",
                  "2 00900  90.2170  69.6682 0024457 200.0471 222.5878 13.76510242 59057");
BENCHMARK_CAPTURE(ReadAndInitialise, deep_space_half_day_resonance,
                  "1 14129U 83058B   26077.56028265  .00000122  00000+0  00000+0 0  9990",
                  "2 14129  25.9170 234.7574 6043564  90.5700 334.5381  2.05871844293622");
