// Cost of the per-line work after propagation: classical elements, the
// calendar date, and the text of a step line.
#include <benchmark/benchmark.h>

#include "astro/calendar.hpp"
#include "astro/classical_elements.hpp"
#include "driver/ephemeris_writer.hpp"
#include "driver/output_file.hpp"

namespace {

// A low-Earth state, km and km/s.
const sgp4::Vector3 kPosition{-2200.81642456L, -5972.05204309L, 3660.27802352L, 0.0L};
const sgp4::Vector3 kVelocity{-1.299985333L, -3.434435813L, -6.395824489L, 0.0L};

void StateToElementsOfALowOrbit(benchmark::State& state) {
  sgp4::Vector3 r = kPosition;
  for (auto _ : state) {
    long double p, a, e, i, node, w, nu, m, u, lon, lp;
    sgp4::StateToElements(r, kVelocity, 398600.8L, p, a, e, i, node, w, nu, m, u, lon, lp);
    benchmark::DoNotOptimize(m);
    r.x += 1e-9L;
  }
}
BENCHMARK(StateToElementsOfALowOrbit);

void JulianDateToCalendarOfAStep(benchmark::State& state) {
  long double jd = 2461118.25058051L;
  for (auto _ : state) {
    std::int16_t y, mo, d, h, mi;
    long double s;
    sgp4::JulianDateToCalendar(jd, y, mo, d, h, mi, s);
    benchmark::DoNotOptimize(s);
    jd += 10.0L / 1440.0L;
  }
}
BENCHMARK(JulianDateToCalendarOfAStep);

void StepLineText(benchmark::State& state) {
  sgp4::OutputFile file;  // never opened: the line is formatted, then dropped
  file.buffer.resize(1 << 16);
  // Angles in degrees, as the line shows them.
  const sgp4::StepElements elements{7355.9653L, 0.002015L, 90.2178L, 11.459L,
                                    194.8L,     234.91L,   234.34L};
  const sgp4::StepCalendar calendar{2026, 3, 18, 6, 0, 50.16L};
  long double t = -1440.0L;
  for (auto _ : state) {
    sgp4::WriteStepLine(file, t, kPosition, kVelocity, elements, calendar);
    file.used = 0;
    t += 10.0L;
  }
}
BENCHMARK(StepLineText);

}  // namespace
