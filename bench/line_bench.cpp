// Cost of the per-line work after propagation: classical elements, the
// calendar date, and the text of a step line.
#include <benchmark/benchmark.h>

#include <sstream>
#include <vector>

#include "astro/calendar.hpp"
#include "astro/classical_elements.hpp"
#include "driver/ephemeris_writer.hpp"
#include "driver/output_file.hpp"
#include "elements/element_set_reader.hpp"
#include "propagation/propagator.hpp"
#include "text/console.hpp"

namespace {

// A low-Earth state, km and km/s.
const sgp4ephem::detail::Vector3 kPosition{-2200.81642456L, -5972.05204309L, 3660.27802352L, 0.0L};
const sgp4ephem::detail::Vector3 kVelocity{-1.299985333L, -3.434435813L, -6.395824489L, 0.0L};

void StateToElementsOfALowOrbit(benchmark::State& state) {
  sgp4ephem::detail::Vector3 r = kPosition;
  for (auto _ : state) {
    long double p, a, e, i, node, w, nu, m, u, lon, lp;
    sgp4ephem::detail::StateToElements(r, kVelocity, 398600.8L, p, a, e, i, node, w, nu, m, u, lon,
                                       lp);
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
    sgp4ephem::detail::JulianDateToCalendar(jd, y, mo, d, h, mi, s);
    benchmark::DoNotOptimize(s);
    jd += 10.0L / 1440.0L;
  }
}
BENCHMARK(JulianDateToCalendarOfAStep);

void StepLineText(benchmark::State& state) {
  sgp4ephem::detail::OutputFile file;  // never opened: the line is formatted, then dropped
  file.buffer.resize(1 << 16);
  // Angles in degrees, as the line shows them.
  const sgp4ephem::detail::ShownElements elements{7355.9653L, 0.002015L, 90.2178L, 11.459L,
                                                  194.8L,     234.91L,   234.34L};
  const sgp4ephem::detail::ShownCalendar calendar{2026, 3, 18, 6, 0, 50.16L};
  long double t = -1440.0L;
  for (auto _ : state) {
    sgp4ephem::detail::WriteStepLine(file, t, kPosition, kVelocity, elements, calendar);
    file.used = 0;
    t += 10.0L;
  }
}
BENCHMARK(StepLineText);

// A step line as a run formats it: its fields and calendar date.
struct StepLineFields {
  long double time;
  sgp4ephem::detail::Vector3 position, velocity;
  sgp4ephem::detail::ShownElements elements;
  sgp4ephem::detail::ShownCalendar calendar;
};

// The step lines of a catalogue run (one day either side of the epoch,
// every 10 minutes) of a few satellites of every orbit class, WGS-72.
std::vector<StepLineFields> CatalogueStepLines() {
  static const char* const kSets[][2] = {
      {"1 00900U 64063C   26078.25058051  .00000586  00000+0  58848-3 0  9991",
       "2 00900  90.2170  69.6682 0024457 200.0471 222.5878 13.76510242 59057"},
      {"1 45756U 20038AC  26078.32214390  .01325557  11841-4  61685-3 0  9993",
       "2 45756  52.9933   5.9106 0004144 192.7498 167.3436 16.21014796320253"},
      {"1 26857U 01026A   26071.66028907  .00000003  00000+0  00000+0 0  9992",
       "2 26857  44.8728 267.5036 0017568  31.4209 328.7141  3.92402209201783"},
      {"1 19548U 88091B   26078.05140972 -.00000293  00000+0  00000+0 0  9997",
       "2 19548  12.6702 341.5915 0042295 354.0796 170.5695  1.00272995124488"},
      {"1 14129U 83058B   26077.56028265  .00000122  00000+0  00000+0 0  9990",
       "2 14129  25.9170 234.7574 6043564  90.5700 334.5381  2.05871844293622"}};
  constexpr long double kMu = 398600.8L;  // km^3/s^2, WGS-72
  std::vector<StepLineFields> lines;
  std::ostringstream quiet;
  std::ostream& previous = sgp4ephem::detail::SetConsoleStream(quiet);
  for (const auto& set : kSets) {
    sgp4ephem::detail::SatelliteRecord rec;
    sgp4ephem::detail::ReadElementSet(sgp4ephem::detail::GravityModel::Wgs72, 'i', set[0], set[1],
                                      rec);
    for (long double t = -1440.0L; t <= 1440.0L; t += 10.0L) {
      StepLineFields f{};
      f.time = t;
      sgp4ephem::detail::Propagate(sgp4ephem::detail::GravityModel::Wgs72, 'i', rec, t, f.position,
                                   f.velocity);
      sgp4ephem::detail::ShownStep(f.position, f.velocity, rec.epoch_julian_date + t / 1440.0L, kMu,
                                   f.elements, f.calendar);
      lines.push_back(f);
    }
  }
  sgp4ephem::detail::SetConsoleStream(previous);
  return lines;
}

// Against StepLineText (one line's digits over and over) this shows whether
// the digits of real lines, which change from line to line, cost the
// formatting more (branches the processor cannot learn). Measured: no, the
// two agree within a few per cent.
void StepLineTextOfCatalogueLines(benchmark::State& state) {
  const std::vector<StepLineFields> lines = CatalogueStepLines();
  sgp4ephem::detail::OutputFile file;  // never opened: the line is formatted, then dropped
  file.buffer.resize(1 << 16);
  std::size_t next = 0;
  for (auto _ : state) {
    const StepLineFields& f = lines[next];
    sgp4ephem::detail::WriteStepLine(file, f.time, f.position, f.velocity, f.elements, f.calendar);
    file.used = 0;
    next = next + 1 == lines.size() ? 0 : next + 1;
  }
}
BENCHMARK(StepLineTextOfCatalogueLines);

}  // namespace
