// Pass search: the cost of one satellite's day over one site for each kind
// of orbit, and the whole catalogue's day over one site across every
// processor, as sgp4passes runs it.
//
// The catalogue is SGP4_CATALOGUE or else ../shared/data/active.tle beside
// the source tree; without it that benchmark is skipped.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "passes/passes_run.hpp"
#include "sgp4ephem/observer.hpp"
#include "sgp4ephem/satellite.hpp"

namespace {

// 2026 March 19 0h UTC, the day of the data's epochs.
constexpr long double kStart = 2461118.5L;
const sgp4ephem::Geodetic kParis{48.85L, 2.35L, 0.035L};

sgp4ephem::ElementSet SetOf(const char* line1, const char* line2) {
  return *sgp4ephem::ReadTwoLineElementSet(line1, line2).element_set;
}

// One day of one satellite over Paris, mask 10 degrees.
void OneSatelliteDay(benchmark::State& state, const char* line1, const char* line2) {
  const sgp4ephem::ElementSet set = SetOf(line1, line2);
  sgp4ephem::PassOptions options;
  options.min_elevation = 10.0L;
  std::size_t passes = 0;
  for (auto _ : state) {
    sgp4ephem::Satellite satellite(set, sgp4ephem::Gravity::Wgs72, sgp4ephem::Mode::Improved);
    const sgp4ephem::PassList list =
        sgp4ephem::FindPasses(satellite, kParis, kStart, kStart + 1.0L, options);
    passes = list.passes.size();
    benchmark::DoNotOptimize(list);
  }
  state.counters["passes"] = static_cast<double>(passes);
}
BENCHMARK_CAPTURE(OneSatelliteDay, low_53deg,
                  "1 58841U 24017R   26078.28608104 -.00001811  00000+0 -49024-4 0  9997",
                  "2 58841  53.1606 159.8741 0001067  70.3108 289.8008 15.30208822121524");
BENCHMARK_CAPTURE(OneSatelliteDay, geostationary,
                  "1 59346U 24059A   26078.21752914  .00000158  00000+0  00000+0 0  9993",
                  "2 59346   0.0020 189.9068 0000195 343.9807 117.0383  1.00271282  7240");
BENCHMARK_CAPTURE(OneSatelliteDay, molniya_like,
                  "1 47719U 21016A   26077.77327249 -.00000047  00000+0  00000+0 0  9991",
                  "2 47719  63.2196  70.5789 7249851 269.5343  15.1625  2.00618076 36976");

std::string CataloguePath() {
  if (const char* path = std::getenv("SGP4_CATALOGUE")) return path;
  return (std::filesystem::path(SGP4_SOURCE_DIR) / ".." / "shared" / "data" / "active.tle")
      .string();
}

// The whole catalogue, one day over Paris with a 10-degree mask, on every
// processor, the report written to memory: what the sgp4passes command of
// the same settings does after reading the file.
void CatalogueDay(benchmark::State& state) {
  sgp4ephem::detail::PassesSettings settings;
  settings.file = CataloguePath();
  if (!std::filesystem::exists(settings.file)) {
    state.SkipWithError(("no catalogue at " + settings.file).c_str());
    return;
  }
  settings.site = kParis;
  settings.start = kStart;
  settings.days = 1.0L;
  settings.min_elevation = 10.0L;
  settings.format = sgp4ephem::detail::PassFormat::kCsv;
  settings.threads = std::max(1u, std::thread::hardware_concurrency());
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out, err;
    const int code = sgp4ephem::detail::RunPasses(settings, out, err);
    if (code != 0) state.SkipWithError("the run failed");
    bytes = out.str().size();
  }
  state.counters["threads"] = settings.threads;
  state.counters["report_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(CatalogueDay)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
