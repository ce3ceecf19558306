// Processor time per propagation: one call at a time against the batch
// call, for the satellites of the catalogue slice over a catalogue window
// (one day either side of each epoch, every 10 minutes). The processor time
// is the whole process's, so that a batch's threads are counted.
#include <benchmark/benchmark.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "sgp4ephem/sgp4ephem.hpp"

namespace {

std::vector<sgp4ephem::Satellite> CatalogueSlice() {
  std::ifstream in(SGP4_BENCH_DATA_DIR "/catalogue-slice.tle");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  std::vector<sgp4ephem::Satellite> satellites;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const sgp4ephem::ReadResult read = sgp4ephem::ReadTwoLineElementSet(lines[i], lines[i + 1]);
    if (!read) throw std::runtime_error(read.error.message);
    satellites.emplace_back(*read.element_set, sgp4ephem::Gravity::Wgs72,
                            sgp4ephem::Mode::Improved);
  }
  return satellites;
}

std::vector<long double> CatalogueWindow() {
  std::vector<long double> minutes;
  for (int t = -1440; t <= 1440; t += 10) minutes.push_back(t);
  return minutes;
}

void CountPropagations(benchmark::State& state, std::size_t per_iteration) {
  state.counters["propagations"] = static_cast<double>(per_iteration);
  // Processor time per propagation, in seconds (shown with its unit).
  state.counters["cpu_per_propagation"] = benchmark::Counter(
      static_cast<double>(per_iteration),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void OneCallAtATime(benchmark::State& state) {
  const std::vector<sgp4ephem::Satellite> satellites = CatalogueSlice();
  const std::vector<long double> minutes = CatalogueWindow();
  std::vector<sgp4ephem::State> states(satellites.size() * minutes.size());
  for (auto _ : state) {
    std::size_t k = 0;
    for (const sgp4ephem::Satellite& original : satellites) {
      sgp4ephem::Satellite satellite = original;
      for (const long double t : minutes) states[k++] = satellite.Propagate(t);
    }
    benchmark::DoNotOptimize(states.data());
    benchmark::ClobberMemory();
  }
  CountPropagations(state, states.size());
}
BENCHMARK(OneCallAtATime)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// Argument: the threads (0: every processor the process may use).
void Batch(benchmark::State& state) {
  const std::vector<sgp4ephem::Satellite> satellites = CatalogueSlice();
  const std::vector<long double> minutes = CatalogueWindow();
  std::vector<sgp4ephem::State> states(satellites.size() * minutes.size());
  const sgp4ephem::BatchOptions options{static_cast<unsigned>(state.range(0))};
  for (auto _ : state) {
    const sgp4ephem::BatchStatus status = sgp4ephem::PropagateBatch(
        satellites.data(), satellites.size(), minutes.data(), minutes.size(),
        sgp4ephem::TimeScale::MinutesSinceEpoch, states.data(), options);
    if (status != sgp4ephem::BatchStatus::Done) state.SkipWithError(sgp4ephem::Describe(status));
    benchmark::DoNotOptimize(states.data());
    benchmark::ClobberMemory();
  }
  CountPropagations(state, states.size());
}
BENCHMARK(Batch)->Arg(1)->Arg(2)->Arg(0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
