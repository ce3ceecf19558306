// Cost of one formatted field. The catalogue run writes about 16 fixed
// fields per ephemeris line over millions of lines, so AppendFixed on
// everyday values is the figure that matters; the scientific form is used
// by console error lines and is measured for reference.
#include <benchmark/benchmark.h>

#include "text/number_format.hpp"

namespace {

// One fixed field of the given width and decimals, value kept opaque so the
// call cannot be folded.
void FixedField(benchmark::State& state, long double value, int width, int decimals) {
  char buffer[sgp4ephem::detail::kFieldCapacity];
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(sgp4ephem::detail::AppendFixed(buffer, value, width, decimals));
    benchmark::ClobberMemory();
  }
}

void BM_FixedPosition(benchmark::State& state) { FixedField(state, -6789.123456789L, 17, 8); }
BENCHMARK(BM_FixedPosition);

void BM_FixedVelocity(benchmark::State& state) { FixedField(state, 7.123456789L, 15, 9); }
BENCHMARK(BM_FixedVelocity);

void BM_FixedAngle(benchmark::State& state) { FixedField(state, 123.456L, 11, 5); }
BENCHMARK(BM_FixedAngle);

// The 14-character undefined-angle marker overflowing its width of 11.
void BM_FixedMarker(benchmark::State& state) {
  FixedField(state, 999999.1L * 57.2957795130823208766546184022L, 11, 5);
}
BENCHMARK(BM_FixedMarker);

// A whole step line's worth of numeric fields (without the date), the
// values varying from call to call like a real run.
void BM_FixedStepLineFields(benchmark::State& state) {
  char line[16 * sgp4ephem::detail::kFieldCapacity];
  long double t = -1440.0L;
  for (auto _ : state) {
    std::size_t n = 0;
    n += sgp4ephem::detail::AppendFixed(line + n, t, 17, 8);
    n += sgp4ephem::detail::AppendFixed(line + n, -6789.123456789L + t, 17, 8);
    n += sgp4ephem::detail::AppendFixed(line + n, 1234.5678901234L - t, 17, 8);
    n += sgp4ephem::detail::AppendFixed(line + n, 42.000000001L * t, 17, 8);
    n += sgp4ephem::detail::AppendFixed(line + n, 7.123456789L, 14, 9);
    n += sgp4ephem::detail::AppendFixed(line + n, -1.5L + t / 1e4L, 15, 9);
    n += sgp4ephem::detail::AppendFixed(line + n, 0.000123L * t, 15, 9);
    n += sgp4ephem::detail::AppendFixed(line + n, 7000.1234L, 15, 4);
    n += sgp4ephem::detail::AppendFixed(line + n, 0.0012345L, 9, 6);
    n += sgp4ephem::detail::AppendFixed(line + n, 98.7654321L, 11, 5);
    n += sgp4ephem::detail::AppendFixed(line + n, 271.828L + t / 100.0L, 11, 5);
    n += sgp4ephem::detail::AppendFixed(line + n, 12.5L, 11, 5);
    n += sgp4ephem::detail::AppendFixed(line + n, 359.99999L, 11, 5);
    n += sgp4ephem::detail::AppendFixed(line + n, 180.0L - t / 10.0L, 11, 5);
    n += sgp4ephem::detail::AppendFixed(line + n, 7.5L, 5, 2);
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
    t += 10.0L;
    if (t > 1440.0L) t = -1440.0L;
  }
  state.counters["fields"] = benchmark::Counter(15.0 * static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FixedStepLineFields);

void ScientificField(benchmark::State& state, long double value) {
  char buffer[sgp4ephem::detail::kFieldCapacity];
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(sgp4ephem::detail::AppendScientific(buffer, value, 23));
    benchmark::ClobberMemory();
  }
}

void BM_Scientific360(benchmark::State& state) { ScientificField(state, 360.0L); }
BENCHMARK(BM_Scientific360);

void BM_ScientificSmall(benchmark::State& state) { ScientificField(state, -1.0000005e-7L); }
BENCHMARK(BM_ScientificSmall);

// Large magnitudes divide by a power of ten in big-integer arithmetic.
void BM_ScientificLarge(benchmark::State& state) { ScientificField(state, 6.02214076e23L); }
BENCHMARK(BM_ScientificLarge);

// The worst cases: the extremes of the exponent range.
void BM_ScientificLargestFinite(benchmark::State& state) {
  ScientificField(state, 1.18973149535723176502e+4932L);
}
BENCHMARK(BM_ScientificLargestFinite);

void BM_ScientificSmallestDenormal(benchmark::State& state) {
  ScientificField(state, 3.64519953188247460253e-4951L);
}
BENCHMARK(BM_ScientificSmallestDenormal);

void BM_Integer(benchmark::State& state) {
  char buffer[sgp4ephem::detail::kFieldCapacity];
  std::int64_t value = 2024;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(sgp4ephem::detail::AppendInteger(buffer, value, 5));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Integer);

}  // namespace
